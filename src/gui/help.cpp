// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/help.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <mutex>

#include "desktop/accessibility/label_text_accessible.h"
#include "desktop/icons/png_icon.h"
#include "desktop/theme/popup_palette.h"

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

// What a screen reader sees of the box: an alert, as a message box is, named by its title and
// holding the text (its label is a child, and the alert's own value is the whole text).
class HelpBoxAccessible final : public QAccessibleWidget {
public:
    explicit HelpBoxAccessible(HelpBox* box) : QAccessibleWidget(box, QAccessible::AlertMessage) {}
    QString text(QAccessible::Text t) const override {
        const auto* box = static_cast<const HelpBox*>(widget());
        if (t == QAccessible::Name) return box->windowTitle();
        if (t == QAccessible::Value) return box->text();
        return QAccessibleWidget::text(t);
    }
};

// The box, and its text, which a screen reader reviews line by line.
QAccessibleInterface* help_box_accessible(const QString& class_name, QObject* object) {
    if (class_name == QLatin1String("QLabel") && object->objectName() == QLatin1String("help text"))
        return new LabelTextAccessible(static_cast<QLabel*>(object));
    if (class_name != QLatin1String("QDialog")) return nullptr;
    auto* box = dynamic_cast<HelpBox*>(object);
    return box == nullptr ? nullptr : new HelpBoxAccessible(box);
}

}  // namespace

HelpBox::HelpBox(QWidget* parent) : QDialog(parent) {
    static std::once_flag factory_installed;
    std::call_once(factory_installed, [] { QAccessible::installFactory(help_box_accessible); });
    setWindowTitle(QString::fromUtf8(message_title));
    setModal(true);
    setPalette(popup_palette(palette()));  // the desktop's, its high-contrast theme's too

    // The calculator's own information sign, 32 pixels, the same on every desktop and Qt: an
    // icon theme's file, or Qt 6.8's own sign (an SVG), would be decoded by asking every image
    // plugin, loading all of them.
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("information"));
    icon->setPixmap(png_icon({QStringLiteral(":/help/information-32.png"), QStringLiteral(":/help/information-64.png")})
                        .pixmap(QSize(32, 32), devicePixelRatioF()));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    // The text never wraps: each of its lines is one line on the screen, at any font size.
    // Named before it has a text, which asks for its accessible object: the name picks it.
    text_ = new QLabel;
    text_->setObjectName(QStringLiteral("help text"));
    text_->setText(QString::fromUtf8(message_content));
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(false);
    text_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    area_ = new QScrollArea(this);
    area_->setFrameShape(QFrame::NoFrame);
    area_->setWidgetResizable(true);
    area_->setWidget(text_);
    area_->viewport()->setAutoFillBackground(false);
    text_->setAutoFillBackground(false);

    // The standard OK button, with Qt's text and icon; the icon (where the style shows one)
    // decoded without the image plugins that the style's own loading would bring in.
    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QCoreApplication::translate("QPlatformTheme", "OK"), QDialogButtonBox::AcceptRole);
    if (style()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons, nullptr, this)) {
        const QString images = QStringLiteral(":/qt-project.org/styles/commonstyle/images/");
        ok_->setIcon(png_icon({images + QStringLiteral("standardbutton-ok-16.png"),
                               images + QStringLiteral("standardbutton-ok-32.png"),
                               images + QStringLiteral("standardbutton-ok-128.png")}));
    }
    ok_->setDefault(true);
    ok_->setFocus(Qt::OtherFocusReason);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* body = new QHBoxLayout;
    body->addWidget(icon, 0, Qt::AlignTop);
    body->addWidget(area_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);
}

QString HelpBox::text() const { return text_->text(); }

void HelpBox::showEvent(QShowEvent* event) {
    fit_to_screen();
    QDialog::showEvent(event);
}

void HelpBox::fit_to_screen() {
    const QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen() : this->screen();
    if (screen == nullptr) return;
    // The whole text where it fits; else as much as the screen's free area leaves, less a
    // margin for a window manager's frame, with scroll bars for the rest.
    const QRect free = screen->availableGeometry();
    // (On Wayland the frame is Qt's own title bar, and the compositor places the box.)
    const QSize frame(std::min(48, std::max(32, free.width() / 10)), std::min(96, std::max(64, free.height() / 10)));
    const QSize most = free.size() - frame;
    // The area's own hint is bounded (to 36 by 24 lines); ask for the whole text's room.
    QSize wanted = sizeHint() + (text_->sizeHint() - area_->sizeHint()).expandedTo(QSize(0, 0));
    if (wanted.width() > most.width()) wanted.rheight() += area_->horizontalScrollBar()->sizeHint().height();
    if (wanted.height() > most.height()) wanted.rwidth() += area_->verticalScrollBar()->sizeHint().width();
    const QSize size = wanted.boundedTo(most).expandedTo(minimumSizeHint().boundedTo(most));
    setMaximumSize(most);
    resize(size);
    // Centred on the calculator where there is room, and never beyond the free area.
    QPoint centre = parentWidget() != nullptr ? parentWidget()->geometry().center() : free.center();
    QRect place(QPoint(0, 0), size);
    place.moveCenter(centre);
    place.moveLeft(std::max(free.left(), std::min(place.left(), free.right() - size.width() - frame.width() / 2)));
    place.moveTop(std::max(free.top(), std::min(place.top(), free.bottom() - size.height() - frame.height() / 2)));
    move(place.topLeft());
}

void show_help_message(QWidget& parent) {
    HelpBox box(&parent);
    box.exec();
}

}  // namespace calc
