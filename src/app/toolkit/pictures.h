#pragma once
// The pictures on the buttons of the installer window and the ask dialog, drawn in code at 96
// dots per inch and scaled to the screen's, as image lists that a button shows through
// BCM_SETIMAGELIST.

#include "app/toolkit/gdi_handles.h"

namespace vi {

// A light-blue folder, 28 by 28, grey when disabled.
ImageListHandle FolderPicture();
// A round face of a red square, a yellow cross and a blue triangle, 16 by 16, grey when disabled.
ImageListHandle ShapesFacePicture();
// A shining light bulb, 16 by 16, grey when disabled.
ImageListHandle LightBulbPicture();

// The ask dialog's buttons, 18 by 18, grey when disabled.
// A green check mark.
ImageListHandle CheckMarkPicture();
// A red ring crossed by a bar.
ImageListHandle NoEntryPicture();
// A red octagon with a white cross.
ImageListHandle StopCrossPicture();

}  // namespace vi
