// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/help.h"

#include <QCommonStyle>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

#include "gui/png_icon.h"

namespace calc {

namespace {

constexpr const char* message_title = "Help";
constexpr const char* message_content =
    "Basic Calculations\n"
    "    -To perform basic calculations, you can either use the \n"
    "        on-screen number pad or your keyboard to type in the \n"
    "        calculation.\n"
    "    -The operations are performed automatically after pressing\n"
    "        another operation button.\n"
    "\n"
    "Advanced Calculations\n"
    "    - The x\u00B2 button will raise the number provided to the \n"
    "        second power.\n"
    "    - The \u221A button will calculate the square root of the \n"
    "        number.\n"
    "    - To use the x\u207F function, first specify the \u201Cx\u201D (the base),\n"
    "        then press the x\u207F button, input the \u201Cn\u201D (exponent) and finally\n"
    "        press \u201C=\u201D to calculate the result.\n"
    "    - For the n\u221Ax, input the \u201Cn\u201D (the degree) first, press \u207F\u221A, then the \u201Cx\u201D.\n"
    "    - To calculate the modulo (x mod y) (remainder after\n"
    "        division), first type in the numerator, then press \n"
    "        \u201Cmodulo\u201D, type in the denominator and press \u201C=\u201D.\n"
    "    - To calculate the factorial of a number, (x!) , first input x \n"
    "        and then press the factorial button.";

}  // namespace

void show_help_message(QWidget& parent) {
    // An information box whose icon is Qt's own drawing, the same on every desktop: an icon
    // theme's file would be decoded by asking every image plugin, loading all of them.
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(message_title), QString::fromUtf8(message_content),
                    QMessageBox::NoButton, &parent);
    box.setIconPixmap(QCommonStyle().standardPixmap(QStyle::SP_MessageBoxInformation, nullptr, &box));
    // The standard OK button, with Qt's text, role and icon; the icon (where the style shows
    // one) decoded without the image plugins that the style's own loading would bring in.
    QPushButton* ok = box.addButton(QCoreApplication::translate("QPlatformTheme", "OK"), QMessageBox::AcceptRole);
    if (box.style()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons, nullptr, &box)) {
        const QString images = QStringLiteral(":/qt-project.org/styles/commonstyle/images/");
        ok->setIcon(png_icon({images + QStringLiteral("standardbutton-ok-16.png"),
                              images + QStringLiteral("standardbutton-ok-32.png"),
                              images + QStringLiteral("standardbutton-ok-128.png")}));
    }
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

}  // namespace calc
