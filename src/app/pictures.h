#pragma once
// The pictures on the installer window's buttons, drawn in code, as image lists that a button
// shows through BCM_SETIMAGELIST.

#include "app/gdi_handles.h"

namespace vi {

// A light-blue folder, 28 by 28, the same in every state.
ImageListHandle FolderPicture();
// A round face of a red square, a yellow cross and a blue triangle, 16 by 16, grey when disabled.
ImageListHandle ShapesFacePicture();
// A shining light bulb, 16 by 16, grey when disabled.
ImageListHandle LightBulbPicture();

}  // namespace vi
