// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/InputTab.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/FiguresTab.h"
#include "ui/HelpTexts.h"
#include "ui/TextWindows.h"

namespace brekka {
namespace {

// A disabled combo box with one entry, so a setting is shown but cannot be changed.
QComboBox* FixedChoice(QWidget* parent, const QString& text) {
    auto* box = new QComboBox(parent);
    box->addItem(text);
    box->setEnabled(false);
    return box;
}

} // namespace

InputTab::InputTab(QWidget* parent) : QWidget(parent) {
    FileNameLabel = new QLabel("File", this);
    FileNameEdit = new QLineEdit(this);
    FileNameEdit->setReadOnly(true);
    Title1Label = new QLabel("Title1", this);
    Title1Edit = new QLineEdit(this);
    Title1Edit->setToolTip("General information");
    Title2Label = new QLabel("Title2", this);
    Title2Edit = new QLineEdit(this);
    Title2Edit->setToolTip("Details about the variables and units");
    NrOfDataLabel = new QLabel("Nr. of Data", this);
    // The number of data starts at 15.
    NrOfDataEdit = new QLineEdit("15", this);
    NrOfDataEdit->setMaximumWidth(70);
    NrOfVariablesLabel = new QLabel("Nr. of independent variables", this);
    NrOfVarComboBox = new QComboBox(this);
    NrOfVarComboBox->addItems({"1", "2"});
    ConfLabel = new QLabel("Minimum confidence %", this);
    ConfComboBox = new QComboBox(this);
    ConfComboBox->addItems({"90", "95", "98"});
    ConfirmedBreaksCheckBox =
        new QCheckBox("Report a break only when the break test confirms it", this);
    StringGrid1 = new DataGridWidget(this);
    WeightComboBox = FixedChoice(this, "         No weight factors required    ");
    PrefComboBox = FixedChoice(this, "           Preference: best of all");
    ExclComboBox = FixedChoice(this, "      No exclusion of regression types");
    HelpMemo = MakeMemo(this, SymbolsHelpText());
    PasteMemo = MakeMemo(this, PasteHelpText());
    // The progress box is put in none of the layouts below; PlaceWaitMemo sets its geometry by
    // hand.
    WaitMemo = new QPlainTextEdit(this);
    WaitMemo->setReadOnly(true);
    WaitMemo->setFocusPolicy(Qt::NoFocus);
    // Yellow bold text on blue sets the progress box apart from the other controls it floats over.
    WaitMemo->setStyleSheet("QPlainTextEdit { color: yellow; background-color: blue; }");
    QFont waitFont = WaitMemo->font();
    waitFont.setBold(true);
    WaitMemo->setFont(waitFont);
    InputImage = MakePicture(this, "input.jpg");
    ClearButton = new QPushButton("Clear data", this);
    PasteButton = new QPushButton("Paste help", this);
    HelpOpenButton = new QPushButton("Symbols help", this);
    SaveButton = new QPushButton(" Save-Calculate ", this);
    OpenButton = new QPushButton(" Open input file", this);

    // Three rows of label and field: file name, Title1 and Title2.
    auto* titles = new QGridLayout;
    titles->addWidget(FileNameLabel, 0, 0);
    titles->addWidget(FileNameEdit, 0, 1);
    titles->addWidget(Title1Label, 1, 0);
    titles->addWidget(Title1Edit, 1, 1);
    titles->addWidget(Title2Label, 2, 0);
    titles->addWidget(Title2Edit, 2, 1);

    auto* counts = new QHBoxLayout;
    counts->addWidget(NrOfDataLabel);
    counts->addWidget(NrOfDataEdit);
    counts->addSpacing(16);
    counts->addWidget(NrOfVariablesLabel);
    counts->addWidget(NrOfVarComboBox);
    counts->addSpacing(16);
    counts->addWidget(ConfLabel);
    counts->addWidget(ConfComboBox);
    counts->addStretch();

    auto* buttons = new QHBoxLayout;
    // The buttons run left to right in this order, and the stretch after them keeps them at the
    // left.
    for (QPushButton* button : {OpenButton, SaveButton, ClearButton, PasteButton, HelpOpenButton}) {
        buttons->addWidget(button);
    }
    buttons->addStretch();

    // Fixed settings the user cannot change: hidden, not shown as missing features.
    for (QComboBox* box : {WeightComboBox, PrefComboBox, ExclComboBox}) {
        box->setFixedWidth(300);
        box->hide();
    }
    auto* side = new QVBoxLayout;
    side->addWidget(WeightComboBox, 0, Qt::AlignLeft);
    side->addWidget(PrefComboBox, 0, Qt::AlignLeft);
    side->addWidget(ExclComboBox, 0, Qt::AlignLeft);
    // Beside the exclusion of types, which it sets for a break the test rejects.
    side->addWidget(ConfirmedBreaksCheckBox, 0, Qt::AlignLeft);
    side->addWidget(HelpMemo, 1);
    side->addWidget(PasteMemo, 1);
    side->addWidget(InputImage, 1);
    side->addStretch(0);

    // The grid keeps its own width at the left, and the side column takes all the extra width.
    auto* body = new QHBoxLayout;
    body->addWidget(StringGrid1, 0, Qt::AlignLeft);
    body->addLayout(side, 1);

    // Only the body takes extra height; titles, counts and buttons keep their size above it.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(titles);
    layout->addLayout(counts);
    layout->addLayout(buttons);
    layout->addLayout(body, 1);

    // The two memos keep their place in the side column but start hidden; the progress box starts
    // hidden too.
    HelpMemo->hide();
    PasteMemo->hide();
    WaitMemo->hide();
}

void InputTab::PlaceWaitMemo() {
    // Beside the grid, below the settings, so no control the user set is covered.
    const QRect grid = StringGrid1->geometry();
    // x is the grid's right edge plus 24, but never so far right that the 300-pixel box leaves the
    // page, keeping an 8-pixel margin: grid right at 500 on a page 700 wide gives min(524, 392) =
    // 392. The height is always 150.
    const int width = 300;
    WaitMemo->setGeometry(std::min(grid.right() + 24, this->width() - width - 8), grid.top(), width,
                          150);
    // Raised because it overlaps widgets placed by the layouts, which could otherwise be drawn
    // over it.
    WaitMemo->raise();
}

void InputTab::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout moves the progress box, so it is placed again at every change of the page's size.
    PlaceWaitMemo();
}

void InputTab::ShowFileName(const std::string& fileName) {
    // fromStdString reads the name as UTF-8.
    FileNameEdit->setText(QString::fromStdString(fileName));
    // The label and the field are made visible together with the new text.
    FileNameLabel->show();
    FileNameEdit->show();
}

} // namespace brekka
