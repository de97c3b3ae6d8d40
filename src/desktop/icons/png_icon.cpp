// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/icons/png_icon.h"

#include <QImageReader>
#include <QPixmap>

namespace calc {

QIcon png_icon(std::initializer_list<QString> files) {
    QIcon icon;
    for (const QString& file : files) {
        // With the format named and detection off, the built-in PNG handler reads it.
        QImageReader reader(file, "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImageReader(&reader));
    }
    return icon;
}

}  // namespace calc
