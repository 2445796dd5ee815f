#pragma once
// The drive, folder and file pickers of the setup program's path dialogs, over the file
// system model: a drive list (the mounted volumes of the drives service, the root first), a folder
// tree under the chosen drive and a file list of the opened folder, filtered by the dialog's kind.
// They start in the process's current folder. The pickers only show; the dialog composes the path
// texts from what they report.
#include <QObject>
#include <QString>
#include <QStringList>

class QComboBox;
class QFileSystemModel;
class QListView;
class QSortFilterProxyModel;
class QTreeView;
class QWidget;

namespace pagewright {

class PathPickers : public QObject {
    Q_OBJECT
public:
    enum class Files {
        NamedDatabase, // the files named by the pattern, in any letter case
        Executables,   // the files the user may run
    };
    PathPickers(QWidget* parent, Files files, const QString& pattern = {});

    // The mounted volumes' root paths, the root first, as the drives service gives them.
    static QStringList volumeRoots();

    // Moves the folder tree to a drive; false, with nothing moved, when it cannot be read.
    bool showDrive(const QString& root);
    // The file list shows this folder; the tree shows it as current.
    void showFolder(const QString& folder);
    // The model of the file system under the file list's filter.
    QFileSystemModel* fileModel() const { return files_; }
    // The folder whose files the file list shows.
    QString shownFolder() const { return folder_; }
    QString shownDrive() const { return drive_; }

    QComboBox* drvDrive;
    QTreeView* dirDir;
    QListView* filFile;

signals:
    void driveChosen(const QString& root);
    void folderOpened(const QString& folder);
    void fileClicked(const QString& name);

private:
    QFileSystemModel* folders_;
    QFileSystemModel* files_;
    QSortFilterProxyModel* filter_;
    QString drive_;
    QString folder_;
};

} // namespace pagewright
