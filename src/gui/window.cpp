// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/window.h"

#include <unistd.h>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <string>

#include "desktop/accessibility/announcer.h"
#include "desktop/accessibility/display_accessible.h"
#include "desktop/accessibility/menu_selection.h"
#include "desktop/clipboard/clipboard_copy.h"
#include "desktop/clipboard/paste_queue.h"
#include "desktop/clipboard/platform_clipboard.h"
#include "desktop/icons/png_icon.h"
#include "desktop/streams/output_stream.h"
#include "desktop/theme/popup_palette.h"
#include "desktop/window_life/window_life.h"
#include "engine/paste.h"
#include "gui/bindings.h"
#include "gui/help.h"
#include "gui/keypad.h"
#include "gui/panel_style.h"
#include "gui/text.h"
#include "gui/weighted_grid.h"

namespace calc {

QIcon application_icon() {
    // The sizes that Qt's X11 platform hands to the window system (_NET_WM_ICON); it leaves
    // out larger ones, which only the desktop's icon theme has.
    return png_icon({QStringLiteral(":/icons/16.png"), QStringLiteral(":/icons/24.png"),
                     QStringLiteral(":/icons/32.png"), QStringLiteral(":/icons/48.png"),
                     QStringLiteral(":/icons/64.png"), QStringLiteral(":/icons/128.png")});
}

CalculatorWindow::CalculatorWindow() {
    announcer_ = new Announcer(*this);  // first: the window's accessible object refers to it
    setWindowTitle(QStringLiteral("Calculator"));
    // The keypad and its labels read left to right, whatever Qt's arguments or the locale say.
    setLayoutDirection(Qt::LeftToRight);
    resize(380, 550);
    // Every colour in the window is the window's own, whatever the desktop's palette (a dark
    // one would give light text and rings): the palette Qt derives from the window's grey, with
    // black text. The menu and the help box are windows of their own and keep the desktop's
    // (popup_palette.h).
    QPalette palette(QColor(0xE0, 0xE0, 0xE0));
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    setPalette(palette);
    setMinimumSize(350, 400);
    panel_style_ = std::make_unique<PanelStyle>();
    _configure_grid();
    _create_display();
    _create_button();
    end_with_window_ = std::make_unique<EndWithWindow>(*this);
    output_ = std::make_unique<OutputStream>(STDOUT_FILENO);
    copier_ = std::make_unique<ClipboardCopy>();
}

CalculatorWindow::~CalculatorWindow() = default;

bool CalculatorWindow::event(QEvent* e) {
    // The icon, decoded from its built-in PNGs, is set once the window has been painted for
    // the first time, off the path to the first frame.
    if (e->type() == QEvent::Paint && !icon_requested_) {
        icon_requested_ = true;
        QTimer::singleShot(0, this, [this] { setWindowIcon(application_icon()); });
    }
    screen_fit_.handle(*this, *e);
    return QWidget::event(e);
}

void CalculatorWindow::attach(Calculator& calculator) {
    calculator_ = &calculator;
    // The owner of the clipboard is another program, which may never answer: the platform's
    // reader reads it off the window's thread, with a deadline and a size bound.
    clipboard_ = std::make_unique<PlatformClipboard>();
    PasteQueue::Reader reader = clipboard_->reader();
    has_reader_ = static_cast<bool>(reader);
    paste_ = std::make_unique<PasteQueue>(
        std::move(reader), [this](std::string_view key) { _click(key); }, [this] { _answer_unchanged(); });
    _bind_keys();
}

void CalculatorWindow::_configure_grid() {
    auto* grid = new WeightedGridLayout(this, 6, 5);
    grid->set_row_weight(0, 1);
    for (int row = 1; row <= 5; ++row) grid->set_row_weight(row, 2);
    for (int column = 0; column < 5; ++column) grid->set_column_weight(column, 1);
}

void CalculatorWindow::_create_display() {
    display_ = new QLineEdit(this);
    display_->setObjectName(QLatin1String(kDisplayObjectName));
    display_->setAccessibleName(QStringLiteral("Display"));
    QFont font = QApplication::font();
    font.setPointSize(25);
    display_->setFont(font);
    display_->setAlignment(Qt::AlignRight);
    display_->setReadOnly(true);
    display_->setFocusPolicy(Qt::NoFocus);
    display_->setContextMenuPolicy(Qt::NoContextMenu);
    display_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);  // fills its cell
    QPalette palette = display_->palette();
    palette.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xFF));
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0xA0, 0xA0, 0xA0));
    display_->setPalette(palette);
    display_->setStyle(panel_style_.get());
    static_cast<WeightedGridLayout*>(layout())->add_widget(display_, 0, 0, 5, QMargins(2, 10, 2, 10));
}

void CalculatorWindow::_create_button() {
    keys_ = make_keypad(*this, *static_cast<WeightedGridLayout*>(layout()), *panel_style_);
    help_button_ = make_help_button(*this, *panel_style_);
    QObject::connect(help_button_, &QPushButton::clicked, this, [this] { _show_help_message(); });
}

void CalculatorWindow::_bind_keys() {
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        const std::string_view value = keypad_value(i);
        QObject::connect(keys_[i], &QPushButton::clicked, this, [this, value] {
            if (QApplication::activeModalWidget() == nullptr) type_key(value);
        });
    }
    auto* bindings = new Bindings(*this);  // owned by the window
    setFocusPolicy(Qt::ClickFocus);
    // The window keeps the focus at start: left to Qt, activation would focus the first key.
    setFocus();
    installEventFilter(bindings);
    display_->installEventFilter(bindings);
    help_button_->installEventFilter(bindings);
    for (QPushButton* key : keys_) key->installEventFilter(bindings);
}

void CalculatorWindow::_show_help_message() {
    // One help box at a time, however "?" is pressed while one is open.
    if (help_open_) return;
    help_open_ = true;
    QPointer<QWidget> focused = QApplication::focusWidget();
    if (focused == this && focus_over_help_ != nullptr) focused = focus_over_help_;  // the pointer moved it
    focus_over_help_.clear();
    show_help_message(*this);
    help_open_ = false;
    // The window is active again, and the key that had the focus has it again (or the window),
    // whether or not a window manager gives the focus back.
    activateWindow();
    if (focused != nullptr && focused->window() == this) {
        focused->setFocus(Qt::OtherFocusReason);
    } else {
        setFocus(Qt::OtherFocusReason);
    }
}

void CalculatorWindow::place_help_button() {
    const QSize s = size();
    const auto at = [](double fraction, int length) { return qRound(fraction * length); };
    // Inside the display's bevel, never on it: the bevel is two bands of whole device pixels
    // (panel_style.h), which at some scales reach past the window's fraction.
    const qreal d = devicePixelRatioF();
    const int band = std::max(1, qRound(d));
    const auto inside_bevel = [d, band](int edge) { return qCeil((qCeil(edge * d - 1e-6) + 2 * band) / d - 1e-6); };
    const QRect field = display_->geometry();
    help_button_->setGeometry(std::max(at(0.01, s.width()), inside_bevel(field.left())),
                              std::max(at(0.04, s.height()), inside_bevel(field.top())), at(0.05, s.width()),
                              at(0.05, s.height()));
    fit_help_glyph(*help_button_, d, band);
}

void CalculatorWindow::copy_display() {
    if (copier_->copy(to_qstring(calculator_->text_to_copy()))) return;
    write_diagnostic("Copy failed: the X server did not give the calculator the clipboard\n");
    announcer_->announce("Copy failed", true);
}

void CalculatorWindow::type_key(std::string_view value) { paste_->type(value); }

void CalculatorWindow::_click(std::string_view key) {
    answer_due_ = true;  // the refresh this key asks for says its text, changed or not
    calculator_->click(key);
    // Nothing written and nothing to write: the key left the text as it was.
    if (answer_due_ && !calculator_->_update_job) _answer_unchanged();
}

void CalculatorWindow::_answer_unchanged() {
    answer_due_ = false;
    announcer_->announce(calculator_->text_to_copy(), true);  // the whole text shown
}

bool CalculatorWindow::paste_pending() const { return paste_->pending(); }

void CalculatorWindow::paste() {
    if (!has_reader_) {
        // Elsewhere Qt's own read serves (in-process on the offscreen platform).
        const auto keys = keys_for_paste(QGuiApplication::clipboard()->text().toStdString());
        for (const std::string_view key : keys) paste_->type(key);
        if (keys.empty()) _answer_unchanged();
        return;
    }
    paste_->paste();
}

void CalculatorWindow::show_display_menu(QPoint at) { _show_display_menu(at, false); }

void CalculatorWindow::show_display_menu() {
    _show_display_menu(display_->mapToGlobal(display_->rect().center()), true);
}

void CalculatorWindow::_show_display_menu(QPoint at, bool from_keyboard) {
    QMenu menu(this);
    menu.setPalette(popup_palette(menu.palette()));  // the desktop's, readable
    // The shortcuts are named in the menu; the bindings, not the actions, carry them out.
    QAction* copy = menu.addAction(QStringLiteral("Copy"), this, [this] { copy_display(); });
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    QAction* paste_action = menu.addAction(QStringLiteral("Paste"), this, [this] { paste(); });
    paste_action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    for (QAction* action : menu.actions()) action->setShortcutVisibleInContextMenu(true);
    // Opened from the keyboard, its first item is selected, as keyboard-opened menus are on
    // the desktop, so that a screen reader says it at once.
    if (from_keyboard) select_when_focused(menu, *copy);
    menu.exec(at);
    // The focus never left the window while the menu was open, so Qt tells no one that it is
    // back: a screen reader, last told of the menu's item, is told where the user is again.
    QWidget* back = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : this;
    QAccessibleEvent focus(back, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

void CalculatorWindow::move_key_focus(Direction direction) {
    const auto focused = std::find(keys_.begin(), keys_.end(), QApplication::focusWidget());
    if (focused == keys_.end()) return;
    const auto index = static_cast<std::size_t>(focused - keys_.begin());
    keys_[keypad_neighbour(index, direction)]->setFocus(Qt::TabFocusReason);
}

void CalculatorWindow::characters_based_on_display() {
    const int zero_width = display_->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    calculator_->characters_based_on_display(display_->width(), zero_width);
}

void CalculatorWindow::start_refresh_timer(int delay_ms) {
    if (!refresh_timer_) {
        refresh_timer_ = std::make_unique<QTimer>();
        refresh_timer_->setSingleShot(true);
        refresh_timer_->setTimerType(Qt::PreciseTimer);
        QObject::connect(refresh_timer_.get(), &QTimer::timeout, this, [this] { _perform_display_update(); });
    }
    refresh_timer_->start(delay_ms);
}

void CalculatorWindow::cancel_refresh_timer() {
    if (refresh_timer_) refresh_timer_->stop();
}

void CalculatorWindow::_perform_display_update() { calculator_->_perform_display_update(); }

void CalculatorWindow::write_display(std::string_view text, std::string_view whole) {
    display_whole_ = to_qstring(whole);
    display_->setText(to_qstring(text));
    announcer_->announce(whole, answer_due_);
    answer_due_ = false;
}

bool CalculatorWindow::text_fits(std::string_view text) const {
    const int right = display_text_area(*display_).right();
    const int help_right = help_button_->geometry().right() - display_->x();
    return right - display_->fontMetrics().horizontalAdvance(to_qstring(text)) > help_right;
}

void CalculatorWindow::write_diagnostic(std::string_view line) {
    // Never through stdio's buffer nor with a write that waits: standard output may be a pipe
    // or a terminal that nobody reads.
    output_->write(line);
}

}  // namespace calc
