#pragma once

#include <QIcon>

// The five tool-bar icons of the editor, drawn in code at 24 x 24 so that the program needs
// no picture files: New, Open, Save, Import image, Crop image.
namespace ToolIcons {
QIcon New();
QIcon Open();
QIcon Save();
QIcon ImportImage();
QIcon CropImage();
}  // namespace ToolIcons
