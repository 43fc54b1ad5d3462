#pragma once

#include <QIcon>

class QTreeWidgetItem;

namespace qv {

// The tree images of the forms explorer and its dialogs, drawn in code: 0 a new copy, 1 an
// open folder, 2 a closed folder, 3 an open folder (selected), 4 a form copy, 5 and 6 a folder
// holding copies (open, closed).
enum ExplorerImage : int {
    ImgNewCopy = 0,
    ImgFolderOpen = 1,
    ImgFolder = 2,
    ImgFolderSelected = 3,
    ImgCopy = 4,
    ImgFilledOpen = 5,
    ImgFilled = 6,
};

QIcon explorerIcon(int image, int selectedImage);
// Sets the item's icon and remembers both image numbers (role ImageRole: image * 16 + selected).
void setItemImages(QTreeWidgetItem* item, int image, int selectedImage);
int itemImage(const QTreeWidgetItem* item);
int itemSelectedImage(const QTreeWidgetItem* item);

} // namespace qv
