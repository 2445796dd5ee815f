#pragma once
// What the photo benchmarks share: camera photos of 4000 x 3000 made for the run, and the
// process's peak and resident memory.
#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QString>

#include <stdexcept>

inline constexpr QSize kCameraPhotoSize(4000, 3000);

// Camera photo n, written to `path` as a JPEG: a shaded background and a few stones, each photo
// of its own.
inline QString WriteCameraPhoto(const QString& path, int n) {
    QImage image(kCameraPhotoSize, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient shade(0, 0, kCameraPhotoSize.width(), kCameraPhotoSize.height());
    shade.setColorAt(0, QColor::fromHsv((n * 37) % 360, 90, 220));
    shade.setColorAt(1, QColor::fromHsv((n * 37 + 120) % 360, 160, 60));
    p.fillRect(image.rect(), shade);
    p.setRenderHint(QPainter::Antialiasing);
    for (int k = 0; k < 12; ++k) {
        p.setBrush(QColor::fromHsv((n * 53 + k * 29) % 360, 200, 240));
        p.drawEllipse(QPoint(300 + (k * 331 + n * 97) % 3400, 300 + (k * 613 + n * 41) % 2400),
                      120 + k * 20, 100 + k * 15);
    }
    p.end();
    if (!image.save(path, "JPEG", 90))
        throw std::runtime_error("cannot write a photo");
    return path;
}

// Throws unless every photo reads back at the camera's size.
template <class Paths> void CheckCameraPhotos(const Paths& photos) {
    for (const QString& photo : photos)
        if (QImageReader(photo).size() != kCameraPhotoSize)
            throw std::runtime_error("a photo does not read back at its size");
}

// Starts the process's peak memory afresh from what it holds now, so that what came before
// (making the photos) does not count in it.
inline void RestartPeakMemory() {
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

// Peak and resident memory of this process in MB (VmHWM, VmRSS).
struct ProcessMemory {
    double peak = 0;
    double resident = 0;
};

inline ProcessMemory ProcessMemoryNow() {
    QFile status(QStringLiteral("/proc/self/status"));
    ProcessMemory m;
    if (!status.open(QIODevice::ReadOnly))
        return m;
    for (const QByteArray& line : status.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2)
            continue;
        if (parts[0] == "VmHWM:")
            m.peak = parts[1].toDouble() / 1024;
        else if (parts[0] == "VmRSS:")
            m.resident = parts[1].toDouble() / 1024;
    }
    return m;
}
