#include "Dialogs.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

#include "QtBridge.h"
#include "QtRuntime.h"
#include "TestSeams.h"

namespace {

QStringList PatternList(const QString& Patterns) {
    return Patterns.split(QRegularExpression("[; ]"), Qt::SkipEmptyParts);
}

// "Text|*.a;*.b|Text|*.c" into the toolkit's filters "Text (*.a *.b)", whose bracketed end the dialog
// reads as the patterns. A description that already ends in its own patterns ("設定ファイル (*.ini)")
// keeps them as its bracketed end instead of showing them twice. The dialog trims its filters, so they are
// trimmed here too, to find the chosen one among them again.
QStringList ToQFilters(const std::string& Filter) {
    QStringList parts = ToQ(Filter).split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QStringList patterns = PatternList(parts[i + 1]);
        const qsizetype open = description.lastIndexOf('(');
        if (open >= 0 && description.endsWith(')') &&
            PatternList(description.mid(open + 1, description.size() - open - 2)) == patterns) {
            out << (description.left(open + 1) + patterns.join(' ') + ")").trimmed();
        } else {
            out << (description + " (" + patterns.join(' ') + ")").trimmed();
        }
    }
    return out;
}

// The file list's size and date columns written in the programs' locale: the toolkit's file model writes
// them in the locale of the environment the program was started in.
class LocalFileColumns : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& Index, int Role) const override {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        const QModelIndex source = mapToSource(Index);
        if (Role == Qt::DisplayRole && files && source.isValid()) {
            if (Index.column() == kSizeColumn && !files->isDir(source))
                return QLocale().formattedDataSize(files->size(source));
            if (Index.column() == kDateColumn)
                return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(Index, Role);
    }

  private:
    // The file model's columns: name, size, type, date modified.
    static constexpr int kSizeColumn = 1;
    static constexpr int kDateColumn = 3;
};

// The detail view's size, type and date columns as wide as the cells the dialog lists in them, checked
// again whenever the list changes (the dialog reads its folder and the types of its files on a thread of
// its own). The name column gives way to them, down to what its title needs; beyond that the dialog grows,
// so that every cell shows whole without scrolling.
class WholeFileColumns : public QObject {
  public:
    WholeFileColumns(QFileDialog* Dialog, QTreeView* View) : QObject(Dialog), FDialog(Dialog), FView(View) {
        FPending.setSingleShot(true);
        connect(&FPending, &QTimer::timeout, this, &WholeFileColumns::Fit);
        const auto later = [this] { FPending.start(0); };
        QAbstractItemModel* model = View->model();
        connect(model, &QAbstractItemModel::rowsInserted, this, later);
        connect(model, &QAbstractItemModel::dataChanged, this, later);
        connect(model, &QAbstractItemModel::layoutChanged, this, later);
        connect(model, &QAbstractItemModel::modelReset, this, later);
    }

  private:
    void Fit() {
        QHeaderView* header = FView->header();
        int others = 0;
        for (int column = 1; column <= 3; ++column) {
            const int needed = std::max(static_cast<QAbstractItemView*>(FView)->sizeHintForColumn(column),
                                        header->sectionSizeHint(column));
            if (header->sectionSize(column) < needed) header->resizeSection(column, needed);
            others += header->sectionSize(column);
        }
        const int room = FView->viewport()->width() - others;
        const int name = std::max(room, header->sectionSizeHint(0));
        if (header->sectionSize(0) > name) header->resizeSection(0, name);
        const int missing = header->sectionSize(0) + others - FView->viewport()->width();
        if (missing > 0) FDialog->resize(FDialog->width() + missing, FDialog->height());
    }

    QFileDialog* FDialog;
    QTreeView* FView;
    QTimer FPending;
};

// What the operator left in the last file dialog (folders visited, the side bar, column widths, the view),
// for the next one of the run: the toolkit keeps nothing of it beyond the dialog.
QByteArray& FileDialogState() {
    static QByteArray state;
    return state;
}

}  // namespace

TOpenDialog::TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}

TOpenDialog::~TOpenDialog() = default;

bool TOpenDialog::Execute() {
    FileDialogRecord record;
    record.Kind = FKind;
    record.Title = FTitle;
    record.InitialDir = FInitialDir;
    record.Filter = FFilter;
    record.FilterIndex = FFilterIndex;
    record.FileName = FFileName;
    record.Options = FOptions;
    std::vector<std::string> paths;
    if (!SeamHooks::AnswerFileDialog(record, paths)) {
        EnsureQtApplication();
        QFileDialog dialog(nullptr, ToQ(FTitle));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setProxyModel(new LocalFileColumns(&dialog));
        // Before the start folder: the state brings the last folder visited.
        if (!FileDialogState().isEmpty()) dialog.restoreState(FileDialogState());
        if (auto* view = dialog.findChild<QTreeView*>("treeView")) new WholeFileColumns(&dialog, view);
        const bool save = FKind == TFileDialogKind::Save;
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        if (save) {
            dialog.setFileMode(QFileDialog::AnyFile);
        } else if (FOptions.Contains(ofAllowMultiSelect)) {
            dialog.setFileMode(QFileDialog::ExistingFiles);
        } else {
            dialog.setFileMode(FOptions.Contains(ofFileMustExist) ? QFileDialog::ExistingFile
                                                                  : QFileDialog::AnyFile);
        }
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !FOptions.Contains(ofOverwritePrompt));
        const QStringList filters = ToQFilters(FFilter);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            const int index = FFilterIndex >= 1 && FFilterIndex <= filters.size() ? FFilterIndex - 1 : 0;
            dialog.selectNameFilter(filters[index]);
        }
        if (!FDefaultExt.empty()) dialog.setDefaultSuffix(ToQ(FDefaultExt));
        if (!FInitialDir.empty()) dialog.setDirectory(ToQ(FInitialDir));
        if (!FFileName.empty()) dialog.selectFile(ToQ(FFileName));
        const bool accepted = dialog.exec() == QDialog::Accepted;
        FileDialogState() = dialog.saveState();
        if (accepted) {
            for (const QString& f : dialog.selectedFiles()) paths.push_back(FromQ(f));
            const int chosen = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
            if (chosen >= 0) FFilterIndex = chosen + 1;
        }
    }
    if (paths.empty()) return false;
    FFiles.Clear();
    for (const std::string& p : paths) FFiles.Add(p);
    FFileName = paths.front();
    return true;
}

TSaveDialog::TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) { FKind = TFileDialogKind::Save; }

TOpenPictureDialog::TOpenPictureDialog(TComponent* AOwner) : TOpenDialog(AOwner) {
    FKind = TFileDialogKind::OpenPicture;
    // The picture types the class library reads, named in the programs' language.
    SetFilter(
        "すべての画像 (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp|JPEG 画像 (*.jpg)|*.jpg|JPEG 画像 (*.jpeg)|*.jpeg|"
        "ビットマップ画像 (*.bmp)|*.bmp");
}

TFontDialog::TFontDialog(TComponent* AOwner) : TComponent(AOwner) {}

TFontDialog::~TFontDialog() = default;

bool TFontDialog::Execute() {
    FontDialogRecord record;
    record.Name = FFont.Name();
    record.Size = FFont.Size();
    record.Options = FOptions;
    bool chosen = false;
    std::string name;
    int size = 0;
    if (!SeamHooks::AnswerFontDialog(record, chosen, name, size)) {
        EnsureQtApplication();
        // The dialog starts on the family the canvas would draw the font's name with (the Windows names
        // reach the IPA fonts through the font substitutions), at the font's size in points.
        const QString startFamily = QFontInfo(ToQFont(FFont)).family();
        QFont start(startFamily);
        start.setPointSize(std::max(1, FFont.Size()));
        start.setBold(ToQFont(FFont).bold());
        start.setItalic(ToQFont(FFont).italic());
        QFontDialog dialog(start, nullptr);
        dialog.setOption(QFontDialog::DontUseNativeDialog);
        // The toolkit's dialog has no option for it: without fdEffects its effects group (strike-out,
        // underline: its only check boxes) is hidden. Its place stays, so the sample beside it keeps its
        // height.
        if (!FOptions.Contains(fdEffects)) {
            for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
                QWidget* group = qobject_cast<QGroupBox*>(box->parentWidget());
                if (!group) group = box;
                QSizePolicy policy = group->sizePolicy();
                policy.setRetainSizeWhenHidden(true);
                group->setSizePolicy(policy);
                group->hide();
            }
        }
        if (dialog.exec() == QDialog::Accepted) {
            chosen = true;
            const QFont f = dialog.selectedFont();
            // The family it started on keeps the font's own name: "ＭＳ 明朝" stays "ＭＳ 明朝".
            name = f.family() == startFamily ? FFont.Name() : FromQ(f.family());
            size = f.pointSize() > 0 ? f.pointSize() : f.pixelSize() * 72 / 96;
        }
    }
    if (!chosen) return false;
    FFont.SetName(name);
    FFont.SetSize(size);
    return true;
}
