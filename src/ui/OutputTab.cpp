// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/OutputTab.h"

#include <QFont>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace brekka {

OutputTab::OutputTab(QWidget* parent) : QWidget(parent) {
    OutputMemo = new QPlainTextEdit(this);
    OutputMemo->setReadOnly(true);
    // No wrapping and both scroll bars always on, so the report's columns stay aligned and long
    // lines are scrolled instead of broken.
    OutputMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    OutputMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    OutputMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // "Courier New" resolves to its metric twin of fonts-liberation.
    QFont font("Courier New");
    // The TypeWriter hint picks some monospaced face if the family is absent; the pixel size is
    // fixed at 13.
    font.setStyleHint(QFont::TypeWriter);
    font.setBold(true);
    font.setPixelSize(13);
    OutputMemo->setFont(font);
    // The buttons stay at the foot of the page while no report is shown.
    QSizePolicy keepPlace = OutputMemo->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    OutputMemo->setSizePolicy(keepPlace);
    GraphicsButton = new QPushButton("See graph", this);
    SymbolsButton = new QPushButton("Symbols", this);
    AnovaButton = new QPushButton("Anova table", this);
    EvidenceButton = new QPushButton("Evidence", this);
    ResultButton = new QPushButton("Open output", this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ResultButton);
    buttons->addWidget(AnovaButton);
    buttons->addWidget(EvidenceButton);
    buttons->addWidget(SymbolsButton);
    buttons->addWidget(GraphicsButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    // The memo takes all the extra height, and the row of buttons sits below it.
    layout->addWidget(OutputMemo, 1);
    layout->addLayout(buttons);
    // Symbols and Evidence start hidden; the output handlers show them when there is something
    // behind them.
    SymbolsButton->hide();
    EvidenceButton->hide();
}

// Each line is read as UTF-8 and the lines are joined with '\n', replacing all earlier text; an
// empty vector leaves the memo empty.
void OutputTab::ShowLines(const std::vector<std::string>& lines) {
    QStringList text;
    for (const std::string& line : lines) {
        text << QString::fromStdString(line);
    }
    OutputMemo->setPlainText(text.join('\n'));
}

} // namespace brekka
