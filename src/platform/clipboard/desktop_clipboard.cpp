// The desktop clipboard backend over QClipboard.
#include "platform/clipboard/desktop_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/clipboard/table_formats.h"

namespace plexidune::clipboard {
namespace {

QString toQString(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QByteArray toBytes(const std::u16string& text) {
  QByteArray bytes;
  for (char16_t unit : text) {
    bytes.append(static_cast<char>(unit & 0xFF));
    bytes.append(static_cast<char>(unit >> 8));
  }
  return bytes;
}

std::u16string fromBytes(const QByteArray& bytes) {
  std::u16string text;
  for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
    text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                  (static_cast<unsigned char>(bytes[i + 1]) << 8));
  return text;
}

// Desktop programs separate lines with line feeds; the clipboard's texts separate
// paragraphs with carriage returns.
QString desktopText(const std::u16string& text) {
  QString out = toQString(text);
  out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return out;
}

std::u16string clipboardText(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
  text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
  return text.toStdU16String();
}

class DesktopBackend : public Backend {
 public:
  void store(const Content& content) override {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (std::holds_alternative<std::monostate>(content)) {
      clipboard->clear();
      return;
    }
    auto* mime = new QMimeData;
    if (const auto* text = std::get_if<std::u16string>(&content)) {
      mime->setText(desktopText(*text));
      mime->setData(kTextMimeType, toBytes(*text));
    } else {
      const Table& table = std::get<Table>(content);
      std::vector<std::byte> encoded = EncodeTable(table);
      mime->setData(kTableMimeType, QByteArray(reinterpret_cast<const char*>(encoded.data()),
                                               static_cast<qsizetype>(encoded.size())));
      mime->setHtml(QString::fromStdString(TableAsHtml(table)));
      mime->setText(toQString(TableAsTabSeparated(table)));
    }
    clipboard->setMimeData(mime);  // the clipboard owns it from here
  }

  Content load() override {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime) return std::monostate{};
    if (mime->hasFormat(kTableMimeType)) {
      QByteArray bytes = mime->data(kTableMimeType);
      auto table = DecodeTable(std::span(reinterpret_cast<const std::byte*>(bytes.constData()),
                                         static_cast<std::size_t>(bytes.size())));
      // Another program's bytes under our name: fall back to the forms it also offers.
      if (table.ok()) return std::move(table).value();
    }
    if (mime->hasFormat(kTextMimeType)) {
      // Ours only while the desktop's text still says the same: another program may have
      // replaced the text and kept the rest.
      std::u16string text = fromBytes(mime->data(kTextMimeType));
      if (mime->text() == desktopText(text)) return text;
    }
    if (mime->hasText()) return clipboardText(mime->text());
    return std::monostate{};
  }
};

}  // namespace

std::unique_ptr<Backend> MakeDesktopBackend() { return std::make_unique<DesktopBackend>(); }

bool InstallDesktopBackend() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return false;
  installBackend(MakeDesktopBackend());
  return true;
}

}  // namespace plexidune::clipboard
