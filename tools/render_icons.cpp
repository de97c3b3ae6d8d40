// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the application's icon as PNG files at the sizes of the desktop's icon theme: the
// detailed drawing from 48 pixels up, the simplified one below, where the detailed one would
// be a blur.
//   render_icons OUT_DIR DETAILED_SVG SIMPLE_SVG
// writes OUT_DIR/16.png, 24.png, 32.png, 48.png, 64.png, 128.png and 256.png.
//   render_icons --single OUT_PNG SVG SIZE
// renders one drawing at one size (the help box's information sign).
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool render(QSvgRenderer& drawing, int size, const QString& path) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawing.render(&painter);
    painter.end();
    if (image.save(path, "PNG")) return true;
    std::fprintf(stderr, "render_icons: cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const bool single = argc == 5 && std::strcmp(argv[1], "--single") == 0;
    if (argc != 4 && !single) {
        std::fputs(
            "usage: render_icons OUT_DIR DETAILED_SVG SIMPLE_SVG\n       render_icons --single OUT_PNG SVG SIZE\n",
            stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");  // fonts for the drawing's text, no display
    QGuiApplication app(argc, argv);
    if (single) {
        QSvgRenderer drawing{QString::fromLocal8Bit(argv[3])};
        const int size = std::atoi(argv[4]);
        if (!drawing.isValid() || size <= 0) {
            std::fputs("render_icons: cannot read the drawing or its size\n", stderr);
            return 1;
        }
        return render(drawing, size, QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    QSvgRenderer detailed{QString::fromLocal8Bit(argv[2])};
    QSvgRenderer simple{QString::fromLocal8Bit(argv[3])};
    if (!detailed.isValid() || !simple.isValid()) {
        std::fputs("render_icons: cannot read the drawings\n", stderr);
        return 1;
    }
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString path = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/%1.png").arg(size);
        if (!render(size < 48 ? simple : detailed, size, path)) return 1;
    }
    return 0;
}
