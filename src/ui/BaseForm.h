// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window with a one-line status bar at the bottom.
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

namespace brekka {

// Where a window whose frame has this size goes on a screen's available area:
// beside the main window's frame when there is room (right, then left), else
// over it, moved inside the area; a frame larger than the area shrinks to it.
QRect AuxiliaryWindowPlace(const QSize& frame, const QRect& mainFrame, const QRect& available);

// Places a window of the program by AuxiliaryWindowPlace, beside its parent's
// window on that window's screen.
void PlaceBesideMainWindow(QWidget* window);

class TBaseForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TBaseForm(QWidget* parent = nullptr);
    // Sets the status line and repaints it at once.
    void ShowStatus(const QString& text);
    QString StatusText() const { return status_; }
    // What the status bar shows now.
    QString ShownStatus() const;

    QStatusBar* StatusBar1;

private:
    QString status_;
    // The line lives in a label: a message of the bar itself is wiped by every
    // menu item the mouse passes over, and the line would stay empty.
    QLabel* statusLabel_;
};

} // namespace brekka
