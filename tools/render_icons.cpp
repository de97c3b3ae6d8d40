// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the application's icon as PNG files at the sizes of the desktop's icon theme: the
// detailed drawing from 48 pixels up, the simplified one below, where the detailed one would
// be a blur.
//   render_icons OUT_DIR DETAILED_SVG SIMPLE_SVG
// writes OUT_DIR/16.png, 24.png, 32.png, 48.png, 64.png, 128.png and 256.png.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: render_icons OUT_DIR DETAILED_SVG SIMPLE_SVG\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");  // fonts for the drawing's text, no display
    QGuiApplication app(argc, argv);
    QSvgRenderer detailed{QString::fromLocal8Bit(argv[2])};
    QSvgRenderer simple{QString::fromLocal8Bit(argv[3])};
    if (!detailed.isValid() || !simple.isValid()) {
        std::fputs("render_icons: cannot read the drawings\n", stderr);
        return 1;
    }
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        (size < 48 ? simple : detailed).render(&painter);
        painter.end();
        const QString path = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/%1.png").arg(size);
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "render_icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
