#pragma once
// The window size that the start-up benchmark gives its plain programs: "--size WxH" on their
// command line (quillon's first window's size), else `fallback`.
#include <QByteArray>
#include <QList>
#include <QSize>

inline QSize WindowSizeArgument(int argc, char** argv, QSize fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "--size") == 0) {
            const QList<QByteArray> wh = QByteArray(argv[i + 1]).split('x');
            if (wh.size() == 2)
                return {wh[0].toInt(), wh[1].toInt()};
        }
    return fallback;
}
