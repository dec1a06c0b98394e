// Between the layer's own values and Qt's: texts are UTF-8 on one side and QString on the other.
#pragma once

#include "vcl/Graphics.h"
#include "vcl/Types.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <string>

namespace vcl::qt {

inline QString ToQt(const std::string& utf8) { return QString::fromStdString(utf8); }
inline std::string FromQt(const QString& text) { return text.toStdString(); }

inline QPoint ToQt(TPoint point) { return {point.x, point.y}; }
inline QSize ToQt(TSize size) { return {size.width, size.height}; }
inline QRect ToQt(const TRect& rect) { return {rect.left, rect.top, rect.width, rect.height}; }
inline TPoint FromQt(QPoint point) { return {point.x(), point.y()}; }
inline TSize FromQt(QSize size) { return {size.width(), size.height()}; }
inline TRect FromQt(const QRect& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

// The picture as a Qt image of its own pixels.
QImage ImageOf(const TPicture& picture);
// The font with the families that stand in for it where it is missing.
QFont FontOf(const TFont& font);

}  // namespace vcl::qt
