// The side of the start-up benchmark's goal: quillon's first screen made the plainest
// way with Qt and sqlite alone, none of the system's code. It shows the same main window (a
// multiple-document area, the status bar's six panels, the same size) with the login screen
// in it: the same boxes, labels, text boxes, buttons and list at the same places, the list
// filled from the parameter database's logins in name order with one prepared statement, and
// on first use (no logins) the owner's name from the settings file in the name box and the
// list's frame hidden, as quillon does. It stops at its first window exactly as quillon does
// (platform/widgets/FirstWindowExit.h). Run in the benchmark's program folder.
#include "WindowSizeArgument.h"
#include "platform/widgets/FirstWindowExit.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTableWidget>

#include <sqlite3.h>

#include <algorithm>

namespace {

// Twips (the screens' unit) to pixels at 96 dots per inch.
int px(int twips) { return twips / 15; }

template <class W> W* place(W* w, int left, int top, int width, int height) {
    w->setGeometry(px(left), px(top), px(width), px(height));
    return w;
}

QLabel* label(QWidget* parent, const char* text) {
    return new QLabel(QString::fromLatin1(text), parent);
}

// The logins' names in name order, read with one prepared statement.
QStringList loginNames(const QString& database) {
    QStringList names;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, R"(SELECT "txtName" FROM "11Logins" ORDER BY "txtName")", -1,
                               &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW)
                names << QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return names;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::ExitAtFirstWindowWhenAsked();
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(8);
    QApplication::setFont(font);
    const QString folder = QCoreApplication::applicationDirPath();

    QMainWindow main;
    main.setWindowTitle(QStringLiteral("Q U I L L O N - The Professional Appraisal System"));
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    auto* status = new QStatusBar;
    status->setSizeGripEnabled(false);
    for (int i = 0; i < 6; ++i) {
        auto* panel = new QLabel(i == 5 ? QStringLiteral("Press F1 for help...") : QString());
        panel->setFrameShape(QFrame::StyledPanel);
        status->addWidget(panel, i == 5 ? 1 : 0);
    }
    main.setStatusBar(status);
    main.resize(WindowSizeArgument(argc, argv, QSize(715, 626)));

    auto* login = new QWidget;
    login->setWindowTitle(QStringLiteral("QUILLON - Varadazor Login"));
    auto* fresh =
        place(new QGroupBox(QStringLiteral("Login a new appraiser:"), login), 120, 60, 5895, 2340);
    place(label(fresh, "Varadazor Name and Title"), 240, 300, 5400, 240);
    place(label(fresh, "(as will appear on the certificate):"), 240, 540, 5400, 255);
    auto* name = place(new QLineEdit(fresh), 240, 825, 5415, 330);
    place(label(fresh, "Password (optional):"), 240, 1320, 3000, 255);
    auto* password = place(new QLineEdit(fresh), 240, 1605, 3000, 330);
    password->setEchoMode(QLineEdit::Password);
    auto* add = place(new QPushButton(QStringLiteral("&New"), fresh), 4320, 1560, 1335, 420);
    auto* existing = place(new QGroupBox(QStringLiteral("Login an existing appraiser:"), login),
                           120, 2520, 5895, 3660);
    place(label(existing, "Select appraiser and function"), 240, 300, 5400, 255);
    auto* list = place(new QTableWidget(existing), 240, 585, 5415, 1950);
    list->verticalHeader()->hide();
    list->setColumnCount(2);
    list->setHorizontalHeaderLabels({QString(), QStringLiteral("Varadazor Name and Title")});
    place(label(existing, "Password:"), 240, 2640, 3000, 255);
    place(new QLineEdit(existing), 240, 2925, 3000, 330)->setEchoMode(QLineEdit::Password);
    auto* select =
        place(new QPushButton(QStringLiteral("&Select"), existing), 3420, 2880, 1080, 420);
    place(new QPushButton(QStringLiteral("&Delete"), existing), 4575, 2880, 1080, 420);
    auto* cancel = place(new QPushButton(QStringLiteral("&Cancel"), login), 4680, 6300, 1335, 420);
    login->resize(px(6255), px(7380));

    const QStringList names = loginNames(folder + QStringLiteral("/DATA/pagewright.MDB"));
    if (names.isEmpty()) {
        const QSettings settings(folder + QStringLiteral("/varadazo.ini"), QSettings::IniFormat);
        name->setText(settings.value(QStringLiteral("Registration/Name")).toString());
        existing->hide(); // and the screen ends a little below the new appraiser's frame
        cancel->move(cancel->x(), px(2520 + 140));
        login->resize(login->width(), px(2520 + 140 + 2 * 420 + 140) - 22);
        add->setDefault(true);
    } else {
        list->setRowCount(int(names.size()) + 1);
        for (int i = 0; i < names.size(); ++i) {
            list->setItem(i, 0, new QTableWidgetItem(QLatin1Char(' ') + QString::number(i + 1)));
            list->setItem(i, 1, new QTableWidgetItem(names[i]));
        }
        select->setDefault(true);
    }
    main.show();
    const QSize inside = login->size();
    QMdiSubWindow* sub =
        area->addSubWindow(login, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    sub->ensurePolished();
    sub->resize(inside.grownBy(sub->contentsMargins()));
    const QSize room = area->viewport()->size();
    sub->move(std::max(0, (room.width() - sub->width()) / 2),
              std::max(0, (room.height() - sub->height()) / 2));
    sub->show();
    name->setFocus();
    return app.exec();
}
