// Pastes that fail: whatever another program (or a damaged copy) left on the clipboard, every
// paste command says in one sentence that the clipboard holds no usable character data or
// picture, and why; the document, the placement and the windows stay as they were.
#include <QClipboard>
#include <QMimeData>

#include "clipboard/GlyphorixClipboard.h"
#include "clipboard/qt/GlyphorixClipboard.h"
#include "shell/ShellFixture_test.h"

namespace {

QByteArray Bytes(const std::vector<uint8_t>& v) {
  return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}

// The payload of a copy of display cell (0, 0) with one pixel set.
QByteArray GoodPayload() {
  TCharsetDocument doc;
  doc.SetBit(0, 0, 1);
  TC64CharSetClipBoard content;
  content.CopyFrom(doc, {0, 0, 7, 7});
  return Bytes(EncodePayload(content));
}

// A payload with only the nodes named, each of the size it should have.
QByteArray PayloadWith(std::initializer_list<std::pair<const char*, size_t>> nodes) {
  TCompoundWriter writer;
  for (const auto& [key, size] : nodes) {
    writer.Select(key);
    const std::vector<uint8_t> zeros(size, 0);
    writer.CurrentStream()->Write(zeros.data(), zeros.size());
  }
  TMemoryStream out;
  writer.SaveToStream(out);
  return Bytes(out.Data());
}

class PasteErrorTest : public ShellTest {
 protected:
  void Offer(const char* format, const QByteArray& bytes) {
    auto* data = new QMimeData;
    data->setData(format, bytes);
    QApplication::clipboard()->setMimeData(data);
  }
};

TEST_F(PasteErrorTest, EveryFailedPasteSaysWhyInOneSentence) {
  const QByteArray good = GoodPayload();
  QByteArray wide = good;
  wide[12] = 0;  // the width span, little-endian after the "size" node's header: 256
  wide[13] = 1;
  const struct {
    const char* Name;
    const char* Format;
    QByteArray Bytes;
    const char* Why;
  } cases[] = {
      {"empty", kGlyphorixMimeType, {}, "its character data is empty"},
      {"text", kGlyphorixMimeType, "hello", "its character data is not in the Glyphorix format"},
      {"cut short", kGlyphorixMimeType, good.left(100), "its character data is cut short"},
      {"no end", kGlyphorixMimeType, good.chopped(1), "its character data is damaged"},
      {"no bits", kGlyphorixMimeType, PayloadWith({{"size", 8}}),
       "its character data has no \"bits\" part"},
      {"short cells", kGlyphorixMimeType, PayloadWith({{"size", 8}, {"bits", 16384}, {"cells", 8}}),
       "its character data's \"cells\" part holds 8 bytes instead of 264"},
      {"too wide", kGlyphorixMimeType, wide,
       "its character data has a width span of 256, outside 0..255"},
      {"too large", kGlyphorixMimeType, good + QByteArray(65536, '\0'),
       "its character data is 82226 bytes, more than 65536"},
      {"Windows name", kGlyphorixWindowsMimeType, good.left(3), "its character data is cut short"},
      {"picture", "application/x-qt-image", "not a picture", "its picture cannot be read"},
  };
  TMDIChild* child = New();
  child->Document().SetBit(5, 5, 1);
  const TPixelPlane pixels = child->Document().PixelPlane;
  const TColorRAM colors = child->Document().ColorRAM;
  const struct {
    const char* Name;
    QAction* Action;
    bool Quick;
  } commands[] = {
      {"Paste", child->Action("actionPaste"), false},
      {"Quick Paste", child->Action("actionPaste"), true},
      {"Over", child->Action("actionOver"), false},
      {"Paste New", Main->Action("actionPasteNew"), false},
  };
  for (const auto& c : cases) {
    for (const auto& command : commands) {
      SCOPED_TRACE(std::string(c.Name) + ", " + command.Name);
      TGlobalOptions options = Main->GlobalOptions();
      options.QuickPaste = command.Quick;
      Main->SetGlobalOptions(options);
      Offer(c.Format, c.Bytes);
      Prompts.Errors.clear();
      Main->UpdateCommands();
      ASSERT_TRUE(command.Action->isEnabled());
      command.Action->trigger();
      EXPECT_EQ(Prompts.Errors, QStringList{kUnusableClipboard + QString(c.Why)});
      EXPECT_EQ(Main->Children(), QList<TMDIChild*>{child});
      EXPECT_EQ(child->PendingTool(), nullptr);
      EXPECT_FALSE(child->CharsetGrid()->Placement().Active);
      EXPECT_EQ(child->Document().PixelPlane, pixels);
      EXPECT_EQ(child->Document().ColorRAM, colors);
    }
  }
}

}  // namespace
