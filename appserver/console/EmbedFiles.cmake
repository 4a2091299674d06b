# Writes OUTPUT, a C++ source holding the bytes of FILES (names relative to SOURCE_DIR) for
# ConsoleFiles(): cmake -DSOURCE_DIR=... -DOUTPUT=... -DFILES=a,b -P EmbedFiles.cmake
string(REPLACE "," ";" FILES "${FILES}")
set(arrays "")
set(entries "")
set(index 0)
foreach(name IN LISTS FILES)
  file(READ "${SOURCE_DIR}/${name}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
  string(APPEND arrays "const unsigned char kFile${index}[] = {\n${bytes}};\n")
  string(APPEND entries "    {\"${name}\", kFile${index}, sizeof kFile${index}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.new"
"// The console's static files, made by EmbedFiles.cmake from appserver/console at build time.
#include \"appserver/console/ConsoleFiles.h\"

namespace {

${arrays}
const TConsoleFile kFiles[] = {
${entries}};

} // namespace

std::span<const TConsoleFile> ConsoleFiles() {
    return kFiles;
}
")
# Rewritten only when it changed, so that an unchanged console compiles nothing again.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
