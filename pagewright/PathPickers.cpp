/*
 * Shows drives, folders and files in three linked views and reports the user's picks as signals. A
 * pick does not move the views by itself: the owner answers a signal by calling showDrive or
 * showFolder, which also record the shown drive and folder. Two file system models are used, one
 * for the tree and one for the file list, because each has its own root and filter.
 */
#include "pagewright/PathPickers.h"

#include "platform/SystemServices.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QTreeView>

namespace pagewright {
namespace {

// The file list's filter over the file system model: the files of the dialog's kind; of the
// folders only the shown one and those on the way to it pass, so that it can be shown at
// all, while its own subfolders are never offered as files.
class FileFilter : public QSortFilterProxyModel {
public:
    FileFilter(QObject* parent, PathPickers::Files files, const QString& pattern)
        : QSortFilterProxyModel(parent), files_(files), pattern_(pattern) {}

    // The path is made absolute and clean because filterAcceptsRow compares it as text with
    // absolute paths. Rows already judged must be filtered again, as the folders let through
    // depend on it.
    void setShownFolder(const QString& folder) {
        shown_ = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
        invalidateFilter();
    }

protected:
    // With "/data/files" shown, "/", "/data" and "/data/files" pass. The "/" added before the
    // prefix test keeps "/data/fi" out, and "/data/files/old" fails because it is longer than the
    // shown path.
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        auto* model = static_cast<QFileSystemModel*>(sourceModel());
        const QFileInfo info = model->fileInfo(model->index(row, 0, parent));
        if (info.isDir()) {
            const QString path = info.absoluteFilePath();
            return shown_ == path ||
                   shown_.startsWith(path.endsWith(QLatin1Char('/')) ? path
                                                                     : path + QLatin1Char('/'));
        }
        if (files_ == PathPickers::Files::Executables)
            return info.isExecutable();
        // The whole name is compared, so the pattern is a plain file name and not a wildcard.
        return info.fileName().compare(pattern_, Qt::CaseInsensitive) == 0;
    }

private:
    PathPickers::Files files_;
    QString pattern_;
    QString shown_;
};

} // namespace

PathPickers::PathPickers(QWidget* parent, Files files, const QString& pattern) : QObject(parent) {
    drvDrive = new QComboBox(parent);
    drvDrive->setObjectName(QStringLiteral("drvDrive"));
    for (const QString& root : volumeRoots())
        drvDrive->addItem(root, root);

    folders_ = new QFileSystemModel(this);
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    folders_->setReadOnly(true);
    dirDir = new QTreeView(parent);
    dirDir->setObjectName(QStringLiteral("dirDir"));
    dirDir->setModel(folders_);
    for (int column = 1; column < folders_->columnCount(); ++column)
        dirDir->hideColumn(column);
    dirDir->header()->hide();

    files_ = new QFileSystemModel(this);
    files_->setReadOnly(true);
    files_->setFilter(QDir::Files);
    filter_ = new FileFilter(this, files, pattern);
    // The source must be a QFileSystemModel, since filterAcceptsRow casts it to one unchecked.
    filter_->setSourceModel(files_);
    filFile = new QListView(parent);
    filFile->setObjectName(QStringLiteral("filFile"));
    filFile->setModel(filter_);

    // The activated signal comes only from the user's choice, so the setCurrentIndex calls in
    // showDrive do not report a drive again.
    connect(drvDrive, &QComboBox::activated, this,
            [this](int index) { emit driveChosen(drvDrive->itemData(index).toString()); });
    const auto open = [this](const QModelIndex& index) {
        if (index.isValid())
            emit folderOpened(folders_->filePath(index));
    };
    connect(dirDir, &QTreeView::clicked, this, open);
    connect(dirDir, &QTreeView::activated, this, open);
    connect(filFile, &QListView::clicked, this, [this](const QModelIndex& index) {
        // The view's index belongs to the filter and has to be mapped before files_ can read it.
        if (index.isValid())
            emit fileClicked(files_->fileName(filter_->mapToSource(index)));
    });

    const QString current = QDir::currentPath();
    showDrive(platform::drives().rootOf(current));
    showFolder(current);
}

QStringList PathPickers::volumeRoots() { return platform::drives().roots(); }

bool PathPickers::showDrive(const QString& root) {
    const QFileInfo info(root);
    // On refusal the list returns to drive_, the last drive shown. Before a first success drive_
    // is empty, no entry matches and the list stays as it is.
    if (root.isEmpty() || !info.isDir() || !info.isReadable() ||
        !platform::drives().isReady(root)) {
        const int back = drvDrive->findData(drive_);
        if (back >= 0)
            drvDrive->setCurrentIndex(back);
        return false;
    }
    drive_ = root;
    int index = drvDrive->findData(root);
    // A root that was not in the list when it was filled is added, so the list can show it.
    if (index < 0) {
        drvDrive->addItem(root, root);
        index = drvDrive->count() - 1;
    }
    drvDrive->setCurrentIndex(index);
    dirDir->setRootIndex(folders_->setRootPath(root));
    return true;
}

void PathPickers::showFolder(const QString& folder) {
    folder_ = folder;
    const QModelIndex at = folders_->index(folder);
    if (at.isValid()) {
        dirDir->setCurrentIndex(at);
        dirDir->scrollTo(at);
    }
    const QModelIndex root = files_->setRootPath(folder);
    static_cast<FileFilter*>(filter_)->setShownFolder(folder);
    // The filter must know the new folder before this mapping: while it still judged by the old
    // one it could reject the folder's row, and the mapped index would be invalid.
    filFile->setRootIndex(filter_->mapFromSource(root));
}

} // namespace pagewright
