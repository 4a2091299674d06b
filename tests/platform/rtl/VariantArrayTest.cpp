// Variant arrays: bounds, index errors, Redim, value semantics of copies and by-reference slots.
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variant.h"

#include <gtest/gtest.h>

namespace {

// Pins how array variants and by-reference variants behave as values. Arrays come from
// CreateArray, which takes low and high bound pairs, or from ArrayOf, which takes a list; elements
// are then reached through operator[] or At, and a bad index must raise. The copy tests check that
// writes on one side do not show on the other, even through a reference taken before the copy. The
// by-reference tests write through Deref and look at the target, ending with a call on an
// IDispatch object that returns a result through its argument.
TEST(VariantArray, OneDimensionWithOwnLowBound) {
    Variant a = Variant::CreateArray({{1, 3}});
    EXPECT_TRUE(a.IsArray());
    EXPECT_EQ(a.DimCount(), 1);
    EXPECT_EQ(a.LowBound(), 1);
    EXPECT_EQ(a.HighBound(), 3);
    EXPECT_TRUE(a[1].IsEmpty());
    a[3] = "last";
    EXPECT_EQ(a[3].AsString(), "last");
    for (int outside : {0, 4, -1}) {
        SCOPED_TRACE(outside);
        EXPECT_THROW(a[outside], EVariantBadIndexError);
    }
}

TEST(VariantArray, TwoDimensions) {
    Variant a = Variant::CreateArray({{0, 1}, {5, 7}});
    EXPECT_EQ(a.DimCount(), 2);
    EXPECT_EQ(a.LowBound(2), 5);
    EXPECT_EQ(a.HighBound(2), 7);
    for (int row = 0; row <= 1; ++row)
        for (int column = 5; column <= 7; ++column)
            a.At({row, column}) = row * 10 + column;
    // With row * 10 + column the six cells hold 5, 6, 7, 15, 16 and 17, so two cells mapped to the
    // same place would show up here.
    EXPECT_EQ(a.At({0, 5}).AsInteger(), 5);
    EXPECT_EQ(a.At({1, 7}).AsInteger(), 17);

    struct Outside {
        int Row, Column;
    };
    // Each pair breaks one bound while the other index stays valid: rows 2 and -1, then columns 4
    // and 8 on either side of 5..7.
    for (Outside o : {Outside{2, 5}, Outside{-1, 5}, Outside{0, 4}, Outside{0, 8}}) {
        SCOPED_TRACE(std::to_string(o.Row) + "," + std::to_string(o.Column));
        EXPECT_THROW(a.At({o.Row, o.Column}), EVariantBadIndexError);
    }
    // One index into a two-dimensional array is an error, not a way to get a row.
    EXPECT_THROW(a[0], EVariantBadIndexError);
    // Dimensions count from 1, so 3 is one past the last.
    EXPECT_THROW(a.HighBound(3), EVariantBadIndexError);
}

TEST(VariantArray, BoundsErrorsAreVariantErrors) {
    const Variant a = Variant::ArrayOf({1});
    // ArrayOf starts at 0, so index 1 is just past its single element.
    EXPECT_THROW(a[1], EVariantError);
    EXPECT_THROW(Variant(5)[0], EVariantError);
    EXPECT_THROW(Variant().HighBound(), EVariantError);
    EXPECT_EQ(Variant(5).DimCount(), 0);
}

TEST(VariantArray, RedimOfTheLastDimensionKeepsElements) {
    Variant grid = Variant::CreateArray({{0, 1}, {0, 1}});
    for (int row = 0; row <= 1; ++row)
        for (int column = 0; column <= 1; ++column)
            grid.At({row, column}) = row * 10 + column;

    // Redim takes the new high bound of the last dimension: columns grow from 0..1 to 0..3, old
    // cells keep their indexes and new ones start Empty.
    grid.Redim(3);
    EXPECT_EQ(grid.HighBound(2), 3);
    EXPECT_EQ(grid.At({0, 1}).AsInteger(), 1);
    EXPECT_EQ(grid.At({1, 0}).AsInteger(), 10);
    EXPECT_EQ(grid.At({1, 1}).AsInteger(), 11);
    EXPECT_TRUE(grid.At({1, 3}).IsEmpty());

    // Shrinking to column 0 drops column 1 but must leave (1, 0) in place.
    grid.Redim(0);
    EXPECT_EQ(grid.At({1, 0}).AsInteger(), 10);
    EXPECT_THROW(grid.At({1, 1}), EVariantBadIndexError);

    Variant list = Variant::CreateArray({{1, 2}});
    list[2] = "b";
    list.Redim(4);
    EXPECT_EQ(list[2].AsString(), "b");
    EXPECT_EQ(list.LowBound(), 1);
    list.Redim(0); // an empty array
    EXPECT_EQ(list.HighBound(), 0);
    // High bound 0 with low bound 1 is length zero, the smallest allowed; -1 would mean a negative
    // length.
    EXPECT_THROW(list.Redim(-1), EVariantBadIndexError);
}

TEST(VariantArray, CopiesAreIndependentValues) {
    Variant original = Variant::ArrayOf({1, Variant::ArrayOf({"inner"})});
    Variant copy = original;
    copy[0] = 2;
    // Writes into the nested array, so a copy that duplicated just the outer level would change
    // the original too.
    copy[1][0] = "changed";
    EXPECT_EQ(original[0].AsInteger(), 1);
    EXPECT_EQ(original[1][0].AsString(), "inner");
    EXPECT_FALSE(copy == original);
}

TEST(VariantArray, ElementReferenceTakenBeforeACopyChangesOnlyTheOriginal) {
    Variant original = Variant::ArrayOf({1, 2});
    // Holding this reference rules out a copy that shares storage until the next indexed write:
    // the write below goes through no index call.
    Variant& element = original[0];
    Variant copy = original;
    element = 9;
    EXPECT_EQ(original[0].AsInteger(), 9);
    EXPECT_EQ(copy[0].AsInteger(), 1);
}

TEST(VariantArray, AssigningAnOwnElement) {
    Variant v = Variant::ArrayOf({Variant::ArrayOf({"a", "b"}), 2});
    // The source lives inside the array being replaced, so its value must be secured before the
    // old contents are released.
    v = v[0];
    EXPECT_EQ(v.HighBound(), 1);
    EXPECT_EQ(v[1].AsString(), "b");
    v = std::move(v[0]);
    EXPECT_EQ(v.AsString(), "a");
}

TEST(VariantByRef, ReadsAndWritesGoToTheTarget) {
    Variant target = 5;
    Variant slot = Variant::ByRef(target);
    EXPECT_TRUE(slot.IsByRef());
    EXPECT_EQ(slot.Type(), varInteger);
    EXPECT_EQ(slot.AsInteger(), 5);
    slot.Deref() = "written";
    EXPECT_EQ(target.AsString(), "written");
    // Copying a slot copies the reference, so this second slot still writes to target.
    Variant slotCopy = slot;
    slotCopy.Deref() = 7;
    EXPECT_EQ(target.AsInteger(), 7);
}

TEST(VariantByRef, SlotOnAnArrayElement) {
    Variant list = Variant::ArrayOf({1, 2});
    Variant slot = Variant::ByRef(list[1]);
    Variant copy = list;
    slot.Deref() = "x";
    EXPECT_EQ(list[1].AsString(), "x");
    EXPECT_EQ(copy[1].AsInteger(), 2);
}

// An automation object that answers "Store" by writing its second argument into its first.
class StoringObject : public IDispatch {
public:
    Variant Invoke(std::string_view method, std::span<Variant> args) override {
        if (method != "Store" || args.size() != 2)
            throw EOleError("unknown method");
        // Deref reaches the caller's variable behind the slot, which is how the result gets out of
        // the call.
        args[0].Deref() = args[1];
        return true;
    }
};

TEST(VariantByRef, AutomationCallWritesThroughTheSlot) {
    Variant object = DispatchPtr(std::make_shared<StoringObject>());
    Variant result;
    EXPECT_TRUE(object.Invoke("Store", {Variant::ByRef(result), "answer"}).AsBoolean());
    EXPECT_EQ(result.AsString(), "answer");
    // An Empty variant holds no object to call.
    EXPECT_THROW(Variant().Invoke("Store"), EOleError);
}

} // namespace
