// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TextWindows.h"

#include <QFontDatabase>
#include <QShowEvent>
#include <QVBoxLayout>

#include "ui/BaseForm.h"
#include "ui/HelpTexts.h"

namespace brekka {

// The parent widget owns the memo, and the lines are joined with '\n', so an empty list gives an
// empty memo and the last line gets no line end.
QPlainTextEdit* MakeMemo(QWidget* parent, const QStringList& lines) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memo->setPlainText(lines.join('\n'));
    return memo;
}

// Qt::Window makes this a top-level window even when it has a parent; the size is kept in wanted_
// so that showEvent can restore it.
TTextWindow::TTextWindow(const QString& caption, const QStringList& lines, QSize size,
                         QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    Memo = MakeMemo(this, lines);
    layout->addWidget(Memo);
    resize(size);
    wanted_ = size;
}

void TTextWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, for example when a minimised window is
    // restored; only the shows the program asks for restore the size and placement.
    if (!event->spontaneous()) {
        resize(wanted_);
        PlaceBesideMainWindow(this);
    }
}

TSymbolsForm::TSymbolsForm(QWidget* parent)
    : TTextWindow("Brekka output symbols", OutputSymbolsText(), QSize(700, 480), parent) {
    SymbolsMemo = Memo;
}

THelpForm::THelpForm(QWidget* parent)
    : TTextWindow("Help St.Err.BP and confidence analysis", ConfidenceHelpText(), QSize(640, 420),
                  parent) {
    HelpMemo = Memo;
}

TMoreInfoForm::TMoreInfoForm(QWidget* parent)
    : TTextWindow("More Info", MoreInfoText(), QSize(680, 480), parent) {
    MoreInfoMemo = Memo;
}

} // namespace brekka
