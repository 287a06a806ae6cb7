// makebanners <folder>: paints the home screen's two banner bitmaps into the folder (1001.bmp for
// a screen of 800 by 600, 1002.bmp for 1024 by 768) with the resource list that bundles them.
// Each is the product's mark for the top of the console's left panel, above its group buttons.
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <cstdio>

namespace {

// The console's left panel is 250 pixels wide and its first group button starts at y 75.
struct Banner {
  int id;
  QSize size;
  int nameHeight;    // pixels of the product's name
  int sloganHeight;  // pixels of the line below it
};

const QColor kPanel(151, 151, 193);
const QColor kDeep(72, 72, 128);

QImage Paint(const Banner& banner) {
  QImage image(banner.size, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  QLinearGradient ground(0, 0, 0, banner.size.height());
  ground.setColorAt(0, kDeep);
  ground.setColorAt(1, kPanel);
  painter.fillRect(image.rect(), ground);

  QFont name(QStringLiteral("Sans Serif"));
  name.setPixelSize(banner.nameHeight);
  name.setBold(true);
  QFont slogan(QStringLiteral("Sans Serif"));
  slogan.setPixelSize(banner.sloganHeight);
  const QFontMetrics nameMetrics(name), sloganMetrics(slogan);
  const int gap = 2;
  const int top = (banner.size.height() - nameMetrics.height() - gap - sloganMetrics.height()) / 2;
  painter.setPen(Qt::white);
  painter.setFont(name);
  painter.drawText(QRect(0, top, banner.size.width(), nameMetrics.height()), Qt::AlignCenter,
                   QStringLiteral("Koval"));
  painter.setPen(QColor(236, 240, 252));
  painter.setFont(slogan);
  painter.drawText(
      QRect(0, top + nameMetrics.height() + gap, banner.size.width(), sloganMetrics.height()),
      Qt::AlignCenter, QStringLiteral("进销存管理"));
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: makebanners <folder>\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  const Banner banners[] = {{1001, QSize(250, 60), 26, 12}, {1002, QSize(250, 70), 32, 14}};
  QString list = QStringLiteral("<RCC>\n<qresource prefix=\"/\">\n");
  for (const Banner& banner : banners) {
    const QString file = QStringLiteral("%1.bmp").arg(banner.id);
    if (!Paint(banner).save(folder.filePath(file), "BMP")) {
      std::fprintf(stderr, "makebanners: cannot write %s\n", qPrintable(folder.filePath(file)));
      return 1;
    }
    list += QStringLiteral("<file>%1</file>\n").arg(file);
  }
  list += QStringLiteral("</qresource>\n</RCC>\n");
  QFile qrc(folder.filePath(QStringLiteral("Ferrowresource.qrc")));
  if (!qrc.open(QIODevice::WriteOnly) || qrc.write(list.toUtf8()) < 0) {
    std::fprintf(stderr, "makebanners: cannot write %s\n", qPrintable(qrc.fileName()));
    return 1;
  }
  return 0;
}
