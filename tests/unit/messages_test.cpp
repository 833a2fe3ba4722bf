// The message texts are held as Shift_JIS bytes; each must read as its text.
#include "common/messages.h"

#include <gtest/gtest.h>

#include <string>

#include "support/iconv_text.h"

namespace bcd {
namespace {

// One table row: bytes holds a message constant as it is stored, in Shift_JIS, and readable holds
// the UTF-8 text those bytes must decode to.
struct Text {
  std::string_view bytes;
  const char* readable;
};

// Rows cover the extractor's banner, usage and progress lines, the packer's usage, plan and
// text-conversion messages, and the tool's messages. The decoded text is compared whole, so the
// printf placeholders and their order are checked as well. For example, kSummary must keep its two
// %d, and kTextUnencodable its %s, %d, %d, %s, %s. Tabs, blanks and leading or trailing newlines
// are checked too. A placeholder or line break changed in a message must be changed here as well,
// or its row fails.
TEST(Messages, ReadAsTheirJapaneseText) {
  const Text texts[] = {
      {msg::kBanner1, "ノクタリア系 (Win)\n"},
      {msg::kBanner2, " Dravonel Version 1.00\n"},
      {msg::kBanner3, "\n"},
      {msg::kUsage1, "\n使用法:\t%s <SourceDIR>\n\n"},
      {msg::kUsage2, " ノクタリア系 (Win) の\n"},
      {msg::kUsage3, " *.bcd ファイルから個々のファイルを抽出します\n\n"},
      {msg::kUsage4, " <SourceDIR> にゲームがインストールされたディレクトリを指定します\n"},
      {msg::kUsage5, "  ※ 正しくは *.bcl が置かれたディレクトリを指定します\n\n"},
      {msg::kUsage6, " 変換に成功するとカレントディレクトリに適宜ディレクトリが作成され\n"},
      {msg::kUsage7, " その中に抽出したファイルが作成されます\n"},
      {msg::kPathName, "\nパス名 [%s]\n"},
      {msg::kConversionDone, "\n変換を完了しました\n"},
      {msg::kSummary, " 元ファイル数 [%d] : 作成ファイル数 [%d]\n"},
      {msg::kOpenFailed, "ファイルを開けませんでした [%s]\n"},
      {msg::kUnknownFormat, "変換できない形式です [%s]\n"},
      {msg::kDirectoryLine, "\nディレクトリを作成しました [%s]\n"},
      {msg::kMemberName, " ファイル名 [%s]\t"},
      {msg::kMemberSize, "サイズ [%d]\n"},
      {msg::kInvalidEntry, "不正なエントリです [%s]\n"},
      {msg::kArchiveEndsEarly, "アーカイブが途中で終わっています [%s]\n"},
      {msg::kWriteFailed, "ファイルに書き込めませんでした [%s]\n"},
      {msg::kCannotCreateDirectory, "ディレクトリを作成できません [%s]\n"},
      {msg::kReadFailed, "ファイルを読み込めませんでした [%s]\n"},
      {msg::kLineTooLong, "行が長すぎます [%s]\n"},
      {msg::kPackUsage1,
       "\n使用法:\t%s [-f] [-o DIR] [-l LIST.bcl | --list LIST.bcl] [--add] FOLDER\n"},
      {msg::kPackUsage2, "\t%s -h | --help | --version\n\n"},
      {msg::kPackUsage3, " FOLDER のファイルから *.bcl と *.bcd を作成します\n\n"},
      {msg::kPackUsage4, "  -l, --list LIST.bcl  元のリストファイルに合わせて作成します\n"},
      {msg::kPackUsage5, "  --add                リストにないファイルを追加します\n"},
      {msg::kPackUsage6,
       "  -o DIR               作成先のディレクトリ (既定: カレントディレクトリ)\n"},
      {msg::kPackUsage7, "  -f                   既存のファイルを置き換えます\n"},
      {msg::kPackUsage8,
       "  --backup             置き換える前のファイルを NAME.orig として残します\n"},
      {msg::kPackVersion, "bcdpack %s\n"},
      {msg::kNotInList, "リストにないファイルです [%s]\n"},
      {msg::kNotRegularFile, "通常のファイルではありません [%s]\n"},
      {msg::kUnusableName, "使用できないファイル名です [%s]\n"},
      {msg::kSameFileName, "同じファイル名のエントリです [%s]\n"},
      {msg::kAlreadyExists, "ファイルが既に存在します [%s]\n"},
      {msg::kArchiveTooLarge, "アーカイブが大きすぎます [%s]\n"},
      {msg::kSizeChanged, "ファイルのサイズが変わりました [%s]\n"},
      {msg::kBadArchiveName, "アーカイブ名が不正です [%s]\n"},
      {msg::kNoDirectory, "ディレクトリが見つかりません [%s]\n"},
      {msg::kCutRecord, "エントリが途中で終わっています [%s]\n"},
      {msg::kListCreated, "\nリストファイルを作成しました [%s]\n"},
      {msg::kArchiveCreated, "アーカイブを作成しました [%s]\n"},
      {msg::kPackDone, "\n作成を完了しました\n"},
      {msg::kPackSummary, " ファイル数 [%d] : バイト数 [%d]\n"},
      {msg::kNothingWritten, "\n何も作成しませんでした\n"},
      {msg::kOutputIsFolder, "出力先が入力フォルダです [%s]\n"},
      {msg::kBackupCreated, "バックアップを作成しました [%s]\n"},
      {msg::kOldFileKeptAs, "元のファイルを戻せませんでした。元のファイルの場所 [%s]\n"},
      {msg::kPressEnter, "\n終了するには Enter キーを押してください\n"},
      {msg::kPackUsage9, "  -n, --dry-run        何も作成せずに予定を表示します\n"},
      {msg::kSkippedLeftover, "除外したファイルです [%s]\n"},
      {msg::kLayoutFolders, "フォルダ付きの配置です [%s]\n"},
      {msg::kLayoutFlat, "フォルダなしの配置です [%s]\n"},
      {msg::kMixedLayout, "配置が混在しています [%s]\n"},
      {msg::kUtf8Text, "警告: UTF-8 のテキストです (ゲームは Shift_JIS で読みます) [%s]\n"},
      {msg::kByteOrderMark, "警告: BOM 付きのテキストです (ゲームは Shift_JIS で読みます) [%s]\n"},
      {msg::kLineEndsChanged, "警告: 改行が CR LF から LF に変わりました [%s]\n"},
      {msg::kUtf8TextHint, "--text を付けると UTF-8 のテキストを Shift_JIS に戻して作成します\n"},
      {msg::kTextReturned, "UTF-8 から Shift_JIS に戻します [%s]\n"},
      {msg::kTextByteOrderMarkDropped, "BOM を取り除きます [%s]\n"},
      {msg::kTextCrlfRestored, "改行を CR LF に戻します [%s]\n"},
      {msg::kTextUnencodable, "Shift_JIS にない文字です [%s] %d 行 %d 文字目 %s (U+%s)\n"},
      {msg::kTextMoreUnencodable, "Shift_JIS にない文字がほかに %d 個あります [%s]\n"},
      {msg::kTextTooLarge, "Shift_JIS に戻すには大きすぎるテキストです (%d MiB まで) [%s]\n"},
      {msg::kPackUsage12,
       "  -t, --text           UTF-8 のテキストを Shift_JIS に戻します (-l と共に)\n"},
      {msg::kListWithoutTemplate,
       "警告: 元のリストを使わずに置き換えます (-l で順序とフォルダを保てます) [%s]\n"},
      {msg::kPlanChanged, " 変更 [%s]\tサイズ [%d]\n"},
      {msg::kPlanAdded, " 追加 [%s]\tサイズ [%d]\n"},
      {msg::kPlanOriginal, " 元のアーカイブから [%s]\tサイズ [%d]\n"},
      {msg::kPlanKept, " 変更なし [%s]\tサイズ [%d]\n"},
      {msg::kPlanTotals, "\n変更なし [%d] : 変更 [%d] : 追加 [%d]\n"},
      {msg::kPlanSizes, " バイト数 [%d] : 元のバイト数 [%d]\n"},
      {msg::kDryRunDone, "\n試行のため何も作成しませんでした\n"},
      {msg::kToolBadCommandLine,
       "コマンドラインが正しくありません: %s (%s --help で使用法を表示します)\n"},
      {msg::kToolListHeading, "リスト [%s] アーカイブ [%s]\n"},
      {msg::kToolListRecord, "%s %s %s\n"},
      {msg::kToolExtracted, "%s\n"},
      {msg::kToolNoListFile, "リストファイルがありません [%s]\n"},
      {msg::kToolBadRecord, "不正なエントリです [%s] [%s]\n"},
      {msg::kToolOutsideArchive, "アーカイブが途中で終わっています [%s] [%s]\n"},
      {msg::kToolUnsafeName, "使用できないファイル名です [%s] [%s]\n"},
      {msg::kToolSamePath, "同じファイル名のエントリです [%s] [%s] [%s] [%s]\n"},
      {msg::kToolNoMatch, "一致するエントリがありません [%s]\n"},
      {msg::kToolSummary, "リスト数 [%s] : エントリ数 [%s] : バイト数 [%s] : 失敗 [%s]\n"},
      {msg::kToolKeptExisting, "既存のファイル [%s]\n"},
      {msg::kToolProgress, "%s / %s ファイル  %s / %s バイト"},
      {msg::kToolOutputFailed, "標準出力に書き込めませんでした\n"},
  };
  // convert takes the target code page first and the source second, so this call decodes the
  // stored CP932 bytes into UTF-8. The same helper called the other way builds Shift_JIS bytes in
  // the other tables. Each row is a separate EXPECT, so one wrong text is reported without
  // stopping the check of the rest.
  for (const Text& text : texts)
    EXPECT_EQ(test_support::convert("UTF-8", "CP932", text.bytes), text.readable);
}

}  // namespace
}  // namespace bcd
