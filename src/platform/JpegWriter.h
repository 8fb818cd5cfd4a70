#pragma once

#include <QByteArray>
#include <QString>

class QImage;

// libjpeg's default quality.
inline constexpr int defaultJpegQuality = 75;

// The image as a baseline JPEG (RGB, alpha dropped onto white); empty when the image is null.
QByteArray encodeJpeg(const QImage& image, int quality = defaultJpegQuality);
// Writes encodeJpeg(image) to filePath through QSaveFile; false with the reason in error.
bool writeJpegFile(const QImage& image, const QString& filePath, int quality = defaultJpegQuality,
                   QString* error = nullptr);
