// The built-in pictures of the bitmap check box: bitmap resources CHECKED, GRAYED, UNCHECKED.
#pragma once

// Registers the three pictures once (later calls do nothing). Each is 19 x 14 pixels in 16
// colours: a raised box in the left 13 columns on an olive background, which is also the
// lower-left pixel and so the transparent colour.
void RegisterCheckBoxResources();
