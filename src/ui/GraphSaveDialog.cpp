// SPDX-License-Identifier: GPL-3.0-or-later
// The save dialog of a graph: the toolkit's own file dialog with two fields for
// the axis titles below its file name.
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>

#include "ui/QtDialogs.h"

namespace brekka {

std::optional<GraphSaveAnswer> QtDialogs::SaveGraphFile(const FileDialogSpec& spec,
                                                        const std::string& xTitle,
                                                        const std::string& yTitle) {
    QFileDialog dialog(parent_, QString::fromStdString(spec.Title),
                       QString::fromStdString(spec.Folder), ToolkitFilter(spec.Filter));
    // The desktop's own dialog takes no fields of ours.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    PrepareFileDialog(dialog, spec, true);

    auto* xField = new QLineEdit(QString::fromStdString(xTitle), &dialog);
    auto* yField = new QLineEdit(QString::fromStdString(yTitle), &dialog);
    xField->setObjectName(QStringLiteral("XTitleEdit"));
    yField->setObjectName(QStringLiteral("YTitleEdit"));
    xField->setPlaceholderText(QStringLiteral("as on the screen"));
    yField->setPlaceholderText(QStringLiteral("as on the screen"));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Horizontal axis title:"), xField);
    fields->addRow(QStringLiteral("Vertical axis title:"), yField);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        grid->addLayout(fields, grid->rowCount(), 0, 1, grid->columnCount());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return GraphSaveAnswer{dialog.selectedFiles().first().toStdString(),
                           xField->text().trimmed().toStdString(),
                           yField->text().trimmed().toStdString()};
}

} // namespace brekka
