// SPDX-License-Identifier: GPL-3.0-or-later
// The help text, in a modal box: an information icon, the text with the line breaks it is
// written with, and OK. The box fits the screen's available area whatever the desktop's font
// and scale: where the text is larger than that, it scrolls inside the box, and OK stays in
// sight. Assistive technology sees an alert named "Help" that holds the text, as it sees a
// message box.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;

namespace calc {

class HelpBox final : public QDialog {
public:
    explicit HelpBox(QWidget* parent);
    QString text() const;
    QLabel* text_label() const { return text_; }
    QScrollArea* text_area() const { return area_; }
    QPushButton* ok_button() const { return ok_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fit_to_screen();

    QLabel* text_ = nullptr;
    QScrollArea* area_ = nullptr;
    QPushButton* ok_ = nullptr;
};

void show_help_message(QWidget& parent);

}  // namespace calc
