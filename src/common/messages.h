// The programs' message texts, held as their Shift_JIS bytes. Each constant is
// a printf-like format: %s inserts a name, %d a signed 32-bit number.
//
// Every constant has two comment lines right above it:
//   // page: bcdunpack bcdpack      the programs that print it, by name; or
//   // page: -                      for a banner, usage or version line
//   // "readable text\n"            the text, in UTF-8, as the bytes read
// The manual page of each program named must show the message in the same
// words (%s and %d stand for whatever the page names there); the package
// check (scripts/check-man-text.py) reads this file, renders the pages and
// fails on a message missing from a page, on a constant without its two
// lines, and on a readable text that differs from the bytes.
#pragma once

#include <string_view>

namespace bcd::msg {

// page: -
// "ノクタリア系 (Win)\n"
inline constexpr std::string_view kBanner1 =
    "\x83m\x83N\x83^\x83\x8A\x83"
    "A\x8Cn (Win)\n";
// page: -
// " Dravonel Version 1.00\n"
inline constexpr std::string_view kBanner2 = " Dravonel Version 1.00\n";
// page: -
// "\n"
inline constexpr std::string_view kBanner3 = "\n";
// page: -
// "\n使用法:\t%s <SourceDIR>\n\n"
inline constexpr std::string_view kUsage1 = "\n\x8Eg\x97p\x96@:\t%s <SourceDIR>\n\n";
// page: -
// " ノクタリア系 (Win) の\n"
inline constexpr std::string_view kUsage2 =
    " \x83m\x83N\x83^\x83\x8A\x83"
    "A\x8Cn (Win) \x82\xCC\n";
// page: -
// " *.bcd ファイルから個々のファイルを抽出します\n\n"
inline constexpr std::string_view kUsage3 =
    " *.bcd \x83t\x83@\x83"
    "C\x83\x8B\x82\xA9\x82\xE7\x8C\xC2\x81X\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xF0\x92\x8A\x8Fo\x82\xB5\x82\xDC\x82\xB7\n\n";
// page: -
// " <SourceDIR> にゲームがインストールされたディレクトリを指定します\n"
inline constexpr std::string_view kUsage4 =
    " <SourceDIR> \x82\xC9\x83Q\x81[\x83\x80\x82\xAA\x83"
    "C\x83\x93\x83X\x83g\x81[\x83\x8B\x82\xB3\x82\xEA\x82\xBD\x83"
    "f\x83"
    "B\x83\x8C\x83N\x83g\x83\x8A\x82\xF0\x8Ew\x92\xE8\x82\xB5\x82\xDC\x82\xB7\n";
// page: -
// "  ※ 正しくは *.bcl が置かれたディレクトリを指定します\n\n"
inline constexpr std::string_view kUsage5 =
    "  \x81\xA6 \x90\xB3\x82\xB5\x82\xAD\x82\xCD *.bcl \x82\xAA\x92u\x82\xA9\x82\xEA\x82\xBD\x83"
    "f\x83"
    "B\x83\x8C\x83N\x83g\x83\x8A\x82\xF0\x8Ew\x92\xE8\x82\xB5\x82\xDC\x82\xB7\n\n";
// page: -
// " 変換に成功するとカレントディレクトリに適宜ディレクトリが作成され\n"
inline constexpr std::string_view kUsage6 =
    " \x95\xCF\x8A\xB7\x82\xC9\x90\xAC\x8C\xF7\x82\xB7\x82\xE9\x82\xC6\x83J\x83\x8C\x83\x93\x83g"
    "\x83"
    "f\x83"
    "B\x83\x8C\x83N\x83g\x83\x8A\x82\xC9\x93K\x8BX\x83"
    "f\x83"
    "B\x83\x8C\x83N\x83g\x83\x8A\x82\xAA\x8D\xEC\x90\xAC\x82\xB3\x82\xEA\n";
// page: -
// " その中に抽出したファイルが作成されます\n"
inline constexpr std::string_view kUsage7 =
    " \x82\xBB\x82\xCC\x92\x86\x82\xC9\x92\x8A\x8Fo\x82\xB5\x82\xBD\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8D\xEC\x90\xAC\x82\xB3\x82\xEA\x82\xDC\x82\xB7\n";
// page: bcdunpack bcdpack
// "\nパス名 [%s]\n"
inline constexpr std::string_view kPathName = "\n\x83p\x83X\x96\xBC [%s]\n";
// page: bcdunpack
// "\n変換を完了しました\n"
inline constexpr std::string_view kConversionDone =
    "\n\x95\xCF\x8A\xB7\x82\xF0\x8A\xAE\x97\xB9\x82\xB5\x82\xDC\x82\xB5\x82\xBD\n";
// page: bcdunpack
// " 元ファイル数 [%d] : 作成ファイル数 [%d]\n"
inline constexpr std::string_view kSummary =
    " \x8C\xB3\x83t\x83@\x83"
    "C\x83\x8B\x90\x94 [%d] : \x8D\xEC\x90\xAC\x83t\x83@\x83"
    "C\x83\x8B\x90\x94 [%d]\n";
// page: bcdunpack bcdpack bcdtool
// "ファイルを開けませんでした [%s]\n"
inline constexpr std::string_view kOpenFailed =
    "\x83t\x83@\x83"
    "C\x83\x8B\x82\xF0\x8AJ\x82\xAF\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD [%s]\n";
// page: bcdunpack bcdpack bcdtool
// "変換できない形式です [%s]\n"
inline constexpr std::string_view kUnknownFormat =
    "\x95\xCF\x8A\xB7\x82\xC5\x82\xAB\x82\xC8\x82\xA2\x8C`\x8E\xAE\x82\xC5\x82\xB7 [%s]\n";
// page: bcdunpack
// "\nディレクトリを作成しました [%s]\n"
inline constexpr std::string_view kDirectoryLine =
    "\n\x83"
    "f\x83"
    "B\x83\x8C\x83N\x83g\x83\x8A\x82\xF0\x8D\xEC\x90\xAC\x82\xB5\x82\xDC\x82\xB5\x82\xBD [%s]\n";
// page: bcdunpack bcdpack
// " ファイル名 [%s]\t"
inline constexpr std::string_view kMemberName =
    " \x83t\x83@\x83"
    "C\x83\x8B\x96\xBC [%s]\t";
// page: bcdunpack bcdpack
// "サイズ [%d]\n"
inline constexpr std::string_view kMemberSize =
    "\x83T\x83"
    "C\x83Y [%d]\n";
// page: bcdunpack bcdpack
// "不正なエントリです [%s]\n"
inline constexpr std::string_view kInvalidEntry =
    "\x95s\x90\xB3\x82\xC8\x83G\x83\x93\x83g\x83\x8A\x82\xC5\x82\xB7 [%s]\n";
// page: bcdunpack bcdpack bcdtool
// "アーカイブが途中で終わっています [%s]\n"
inline constexpr std::string_view kArchiveEndsEarly =
    "\x83"
    "A\x81[\x83J\x83"
    "C\x83u\x82\xAA\x93r\x92\x86\x82\xC5\x8FI\x82\xED\x82\xC1\x82\xC4\x82\xA2\x82\xDC\x82\xB7 "
    "[%s]\n";
// page: bcdunpack bcdpack bcdtool
// "ファイルに書き込めませんでした [%s]\n"
inline constexpr std::string_view kWriteFailed =
    "\x83t\x83@\x83"
    "C\x83\x8B\x82\xC9\x8F\x91\x82\xAB\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82"
    "\xBD [%s]\n";
// page: bcdunpack bcdpack bcdtool
// "ディレクトリを作成できません [%s]\n"
inline constexpr std::string_view kCannotCreateDirectory =
    "\x83"
    "f\x83"
    "B\x83\x8C\x83N\x83g\x83\x8A\x82\xF0\x8D\xEC\x90\xAC\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1 "
    "[%s]\n";
// page: bcdunpack bcdpack bcdtool
// "行が長すぎます [%s]\n"
inline constexpr std::string_view kLineTooLong =
    "\x8Ds\x82\xAA\x92\xB7\x82\xB7\x82\xAC\x82\xDC\x82\xB7 [%s]\n";

// bcdpack's texts.
// page: -
// "\n使用法:\t%s [-f] [-o DIR] [-l LIST.bcl | --list LIST.bcl] [--add] FOLDER\n"
inline constexpr std::string_view kPackUsage1 =
    "\n\x8Eg\x97p\x96@:\t%s [-f] [-o DIR] [-l LIST.bcl | --list LIST.bcl] [--add] FOLDER\n";
// page: -
// "\t%s -h | --help | --version\n\n"
inline constexpr std::string_view kPackUsage2 = "\t%s -h | --help | --version\n\n";
// page: -
// " FOLDER のファイルから *.bcl と *.bcd を作成します\n\n"
inline constexpr std::string_view kPackUsage3 =
    " FOLDER \x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xA9\x82\xE7 *.bcl \x82\xC6 *.bcd "
    "\x82\xF0\x8D\xEC\x90\xAC\x82\xB5\x82\xDC\x82\xB7\n\n";
// page: -
// "  -l, --list LIST.bcl  元のリストファイルに合わせて作成します\n"
inline constexpr std::string_view kPackUsage4 =
    "  -l, --list LIST.bcl  \x8C\xB3\x82\xCC\x83\x8A\x83X\x83g\x83t\x83@\x83"
    "C\x83\x8B\x82\xC9\x8D\x87\x82\xED\x82\xB9\x82\xC4\x8D\xEC\x90\xAC\x82\xB5\x82\xDC\x82\xB7\n";
// page: -
// "  --add                リストにないファイルを追加します\n"
inline constexpr std::string_view kPackUsage5 =
    "  --add                \x83\x8A\x83X\x83g\x82\xC9\x82\xC8\x82\xA2\x83t\x83@\x83"
    "C\x83\x8B\x82\xF0\x92\xC7\x89\xC1\x82\xB5\x82\xDC\x82\xB7\n";
// page: -
// "  -o DIR               作成先のディレクトリ (既定: カレントディレクトリ)\n"
inline constexpr std::string_view kPackUsage6 =
    "  -o DIR               \x8D\xEC\x90\xAC\x90\xE6\x82\xCC\x83"
    "f\x83"
    "B\x83\x8C\x83N\x83g\x83\x8A (\x8A\xF9\x92\xE8: \x83J\x83\x8C\x83\x93\x83g\x83"
    "f\x83"
    "B\x83\x8C\x83N\x83g\x83\x8A)\n";
// page: -
// "  -f                   既存のファイルを置き換えます\n"
inline constexpr std::string_view kPackUsage7 =
    "  -f                   \x8A\xF9\x91\xB6\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xF0\x92u\x82\xAB\x8A\xB7\x82\xA6\x82\xDC\x82\xB7\n";
// page: -
// "  --backup             置き換える前のファイルを NAME.orig として残します\n"
inline constexpr std::string_view kPackUsage8 =
    "  --backup             \x92u\x82\xAB\x8A\xB7\x82\xA6\x82\xE9\x91O\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xF0 NAME.orig \x82\xC6\x82\xB5\x82\xC4\x8E"
    "c\x82\xB5\x82\xDC\x82\xB7\n";
// page: -
// "bcdpack %s\n"
inline constexpr std::string_view kPackVersion = "bcdpack %s\n";
// page: bcdunpack bcdpack bcdtool
// "ファイルを読み込めませんでした [%s]\n"
inline constexpr std::string_view kReadFailed =
    "\x83t\x83@\x83"
    "C\x83\x8B\x82\xF0\x93\xC7\x82\xDD\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82"
    "\xBD [%s]\n";
// page: bcdpack
// "リストにないファイルです [%s]\n"
inline constexpr std::string_view kNotInList =
    "\x83\x8A\x83X\x83g\x82\xC9\x82\xC8\x82\xA2\x83t\x83@\x83"
    "C\x83\x8B\x82\xC5\x82\xB7 [%s]\n";
// page: bcdpack
// "通常のファイルではありません [%s]\n"
inline constexpr std::string_view kNotRegularFile =
    "\x92\xCA\x8F\xED\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xC5\x82\xCD\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1 [%s]\n";
// page: bcdpack
// "使用できないファイル名です [%s]\n"
inline constexpr std::string_view kUnusableName =
    "\x8Eg\x97p\x82\xC5\x82\xAB\x82\xC8\x82\xA2\x83t\x83@\x83"
    "C\x83\x8B\x96\xBC\x82\xC5\x82\xB7 [%s]\n";
// page: bcdpack
// "同じファイル名のエントリです [%s]\n"
inline constexpr std::string_view kSameFileName =
    "\x93\xAF\x82\xB6\x83t\x83@\x83"
    "C\x83\x8B\x96\xBC\x82\xCC\x83G\x83\x93\x83g\x83\x8A\x82\xC5\x82\xB7 [%s]\n";
// page: bcdpack bcdtool
// "ファイルが既に存在します [%s]\n"
inline constexpr std::string_view kAlreadyExists =
    "\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8A\xF9\x82\xC9\x91\xB6\x8D\xDD\x82\xB5\x82\xDC\x82\xB7 [%s]\n";
// page: bcdpack
// "アーカイブが大きすぎます [%s]\n"
inline constexpr std::string_view kArchiveTooLarge =
    "\x83"
    "A\x81[\x83J\x83"
    "C\x83u\x82\xAA\x91\xE5\x82\xAB\x82\xB7\x82\xAC\x82\xDC\x82\xB7 [%s]\n";
// page: bcdpack
// "ファイルのサイズが変わりました [%s]\n"
inline constexpr std::string_view kSizeChanged =
    "\x83t\x83@\x83"
    "C\x83\x8B\x82\xCC\x83T\x83"
    "C\x83Y\x82\xAA\x95\xCF\x82\xED\x82\xE8\x82\xDC\x82\xB5\x82\xBD [%s]\n";
// page: bcdpack bcdtool
// "アーカイブ名が不正です [%s]\n"
inline constexpr std::string_view kBadArchiveName =
    "\x83"
    "A\x81[\x83J\x83"
    "C\x83u\x96\xBC\x82\xAA\x95s\x90\xB3\x82\xC5\x82\xB7 [%s]\n";
// page: bcdpack bcdtool
// "ディレクトリが見つかりません [%s]\n"
inline constexpr std::string_view kNoDirectory =
    "\x83"
    "f\x83"
    "B\x83\x8C\x83N\x83g\x83\x8A\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1 "
    "[%s]\n";
// page: bcdpack bcdtool
// "エントリが途中で終わっています [%s]\n"
inline constexpr std::string_view kCutRecord =
    "\x83G\x83\x93\x83g\x83\x8A\x82\xAA\x93r\x92\x86\x82\xC5\x8FI\x82\xED\x82\xC1\x82\xC4\x82\xA2"
    "\x82\xDC\x82\xB7 [%s]\n";
// page: bcdpack
// "\nリストファイルを作成しました [%s]\n"
inline constexpr std::string_view kListCreated =
    "\n\x83\x8A\x83X\x83g\x83t\x83@\x83"
    "C\x83\x8B\x82\xF0\x8D\xEC\x90\xAC\x82\xB5\x82\xDC\x82\xB5\x82\xBD [%s]\n";
// page: bcdpack
// "アーカイブを作成しました [%s]\n"
inline constexpr std::string_view kArchiveCreated =
    "\x83"
    "A\x81[\x83J\x83"
    "C\x83u\x82\xF0\x8D\xEC\x90\xAC\x82\xB5\x82\xDC\x82\xB5\x82\xBD [%s]\n";
// page: bcdpack
// "\n作成を完了しました\n"
inline constexpr std::string_view kPackDone =
    "\n\x8D\xEC\x90\xAC\x82\xF0\x8A\xAE\x97\xB9\x82\xB5\x82\xDC\x82\xB5\x82\xBD\n";
// page: bcdpack
// " ファイル数 [%d] : バイト数 [%d]\n"
inline constexpr std::string_view kPackSummary =
    " \x83t\x83@\x83"
    "C\x83\x8B\x90\x94 [%d] : \x83o\x83"
    "C\x83g\x90\x94 [%d]\n";
// page: bcdpack
// "\n何も作成しませんでした\n"
inline constexpr std::string_view kNothingWritten =
    "\n\x89\xBD\x82\xE0\x8D\xEC\x90\xAC\x82\xB5\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD\n";
// page: bcdunpack bcdpack
// "\n終了するには Enter キーを押してください\n"
inline constexpr std::string_view kPressEnter =
    "\n\x8FI\x97\xB9\x82\xB7\x82\xE9\x82\xC9\x82\xCD Enter "
    "\x83L\x81[\x82\xF0\x89\x9F\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\n";

// page: bcdpack
// "出力先が入力フォルダです [%s]\n"
inline constexpr std::string_view kOutputIsFolder =
    "\x8Fo\x97\xCD\x90\xE6\x82\xAA\x93\xFC\x97\xCD\x83t\x83H\x83\x8B\x83_\x82\xC5\x82\xB7 [%s]\n";
// page: bcdpack
// "リンクや通常でないファイルは置き換えません [%s]\n"
inline constexpr std::string_view kTargetNotRegular =
    "\x83\x8A\x83\x93\x83N\x82\xE2\x92\xCA\x8F\xED\x82\xC5\x82\xC8\x82\xA2\x83t\x83@\x83"
    "C\x83\x8B\x82\xCD\x92u\x82\xAB\x8A\xB7\x82\xA6\x82\xDC\x82\xB9\x82\xF1 [%s]\n";
// page: bcdpack
// "リストのエントリ名が失われます (-l か --new-list を指定してください) [%s] [%s]\n"
inline constexpr std::string_view kListWouldLoseNames =
    "\x83\x8A\x83X\x83g\x82\xCC\x83G\x83\x93\x83g\x83\x8A\x96\xBC\x82\xAA\x8E\xB8\x82\xED\x82\xEA"
    "\x82\xDC\x82\xB7 (-l \x82\xA9 --new-list "
    "\x82\xF0\x8Ew\x92\xE8\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2) [%s] [%s]\n";
// page: bcdpack
// "他のリストのエントリを新しいアーカイブに置けません [%s] [%s]\n"
inline constexpr std::string_view kOtherListUnplaceable =
    "\x91\xBC\x82\xCC\x83\x8A\x83X\x83g\x82\xCC\x83G\x83\x93\x83g\x83\x8A\x82\xF0\x90V\x82\xB5\x82"
    "\xA2\x83"
    "A\x81[\x83J\x83"
    "C\x83u\x82\xC9\x92u\x82\xAF\x82\xDC\x82\xB9\x82\xF1 [%s] [%s]\n";
// page: bcdpack
// " 書き換える他のリスト [%s]\n"
inline constexpr std::string_view kPlanOtherList =
    " \x8F\x91\x82\xAB\x8A\xB7\x82\xA6\x82\xE9\x91\xBC\x82\xCC\x83\x8A\x83X\x83g [%s]\n";
// page: bcdpack
// "他のリストを書き換えました [%s]\n"
inline constexpr std::string_view kOtherListRewritten =
    "\x91\xBC\x82\xCC\x83\x8A\x83X\x83g\x82\xF0\x8F\x91\x82\xAB\x8A\xB7\x82\xA6\x82\xDC\x82\xB5\x82"
    "\xBD [%s]\n";

// page: -
// "  -n, --dry-run        何も作成せずに予定を表示します\n"
inline constexpr std::string_view kPackUsage9 =
    "  -n, --dry-run        "
    "\x89\xBD\x82\xE0\x8D\xEC\x90\xAC\x82\xB9\x82\xB8\x82\xC9\x97\\\x92\xE8\x82\xF0\x95\\\x8E\xA6"
    "\x82\xB5\x82\xDC\x82\xB7\n";
// page: -
// "  --no-backup          置き換える前のファイルを残しません (既定: NAME.orig として残します)\n"
inline constexpr std::string_view kPackUsage10 =
    "  --no-backup          \x92u\x82\xAB\x8A\xB7\x82\xA6\x82\xE9\x91O\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xF0\x8E"
    "c\x82\xB5\x82\xDC\x82\xB9\x82\xF1 (\x8A\xF9\x92\xE8: NAME.orig \x82\xC6\x82\xB5\x82\xC4\x8E"
    "c\x82\xB5\x82\xDC\x82\xB7)\n";
// page: -
// "  --new-list           -l なしで元のリストのエントリ名が失われても置き換えます\n"
inline constexpr std::string_view kPackUsage11 =
    "  --new-list           -l "
    "\x82\xC8\x82\xB5\x82\xC5\x8C\xB3\x82\xCC\x83\x8A\x83X\x83g\x82\xCC\x83G\x83\x93\x83g\x83\x8A"
    "\x96\xBC\x82\xAA\x8E\xB8\x82\xED\x82\xEA\x82\xC4\x82\xE0\x92u\x82\xAB\x8A\xB7\x82\xA6\x82\xDC"
    "\x82\xB7\n";
// page: -
// "  -t, --text           UTF-8 のテキストを Shift_JIS に戻します (-l と共に)\n"
inline constexpr std::string_view kPackUsage12 =
    "  -t, --text           UTF-8 \x82\xCC\x83"
    "e\x83L\x83X\x83g\x82\xF0 Shift_JIS \x82\xC9\x96\xDF\x82\xB5\x82\xDC\x82\xB7 (-l "
    "\x82\xC6\x8B\xA4\x82\xC9)\n";
// page: bcdpack
// "除外したファイルです [%s]\n"
inline constexpr std::string_view kSkippedLeftover =
    "\x8F\x9C\x8AO\x82\xB5\x82\xBD\x83t\x83@\x83"
    "C\x83\x8B\x82\xC5\x82\xB7 [%s]\n";
// page: bcdpack
// "フォルダ付きの配置です [%s]\n"
inline constexpr std::string_view kLayoutFolders =
    "\x83t\x83H\x83\x8B\x83_\x95t\x82\xAB\x82\xCC\x94z\x92u\x82\xC5\x82\xB7 [%s]\n";
// page: bcdpack
// "フォルダなしの配置です [%s]\n"
inline constexpr std::string_view kLayoutFlat =
    "\x83t\x83H\x83\x8B\x83_\x82\xC8\x82\xB5\x82\xCC\x94z\x92u\x82\xC5\x82\xB7 [%s]\n";
// page: bcdpack
// "配置が混在しています [%s]\n"
inline constexpr std::string_view kMixedLayout =
    "\x94z\x92u\x82\xAA\x8D\xAC\x8D\xDD\x82\xB5\x82\xC4\x82\xA2\x82\xDC\x82\xB7 [%s]\n";
// page: bcdpack
// "警告: UTF-8 のテキストです (ゲームは Shift_JIS で読みます) [%s]\n"
inline constexpr std::string_view kUtf8Text =
    "\x8Cx\x8D\x90: UTF-8 \x82\xCC\x83"
    "e\x83L\x83X\x83g\x82\xC5\x82\xB7 (\x83Q\x81[\x83\x80\x82\xCD Shift_JIS "
    "\x82\xC5\x93\xC7\x82\xDD\x82\xDC\x82\xB7) [%s]\n";
// page: bcdpack
// "警告: BOM 付きのテキストです (ゲームは Shift_JIS で読みます) [%s]\n"
inline constexpr std::string_view kByteOrderMark =
    "\x8Cx\x8D\x90: BOM \x95t\x82\xAB\x82\xCC\x83"
    "e\x83L\x83X\x83g\x82\xC5\x82\xB7 (\x83Q\x81[\x83\x80\x82\xCD Shift_JIS "
    "\x82\xC5\x93\xC7\x82\xDD\x82\xDC\x82\xB7) [%s]\n";
// page: bcdpack
// "警告: 改行が CR LF から LF に変わりました [%s]\n"
inline constexpr std::string_view kLineEndsChanged =
    "\x8Cx\x8D\x90: \x89\xFC\x8Ds\x82\xAA CR LF \x82\xA9\x82\xE7 LF "
    "\x82\xC9\x95\xCF\x82\xED\x82\xE8\x82\xDC\x82\xB5\x82\xBD [%s]\n";
// After the UTF-8 warning: the option that packs such a file as the game reads it.
// page: bcdpack
// "--text を付けると UTF-8 のテキストを Shift_JIS に戻して作成します\n"
inline constexpr std::string_view kUtf8TextHint =
    "--text \x82\xF0\x95t\x82\xAF\x82\xE9\x82\xC6 UTF-8 \x82\xCC\x83"
    "e\x83L\x83X\x83g\x82\xF0 Shift_JIS "
    "\x82\xC9\x96\xDF\x82\xB5\x82\xC4\x8D\xEC\x90\xAC\x82\xB5\x82\xDC\x82\xB7\n";
// -t/--text: what became of a UTF-8 file of one of the game's texts.
// page: bcdpack
// "UTF-8 から Shift_JIS に戻します [%s]\n"
inline constexpr std::string_view kTextReturned =
    "UTF-8 \x82\xA9\x82\xE7 Shift_JIS \x82\xC9\x96\xDF\x82\xB5\x82\xDC\x82\xB7 [%s]\n";
// page: bcdpack
// "BOM を取り除きます [%s]\n"
inline constexpr std::string_view kTextByteOrderMarkDropped =
    "BOM \x82\xF0\x8E\xE6\x82\xE8\x8F\x9C\x82\xAB\x82\xDC\x82\xB7 [%s]\n";
// page: bcdpack
// "改行を CR LF に戻します [%s]\n"
inline constexpr std::string_view kTextCrlfRestored =
    "\x89\xFC\x8Ds\x82\xF0 CR LF \x82\xC9\x96\xDF\x82\xB5\x82\xDC\x82\xB7 [%s]\n";
// page: bcdpack
// "Shift_JIS にない文字です [%s] %d 行 %d 文字目 %s (U+%s)\n"
inline constexpr std::string_view kTextUnencodable =
    "Shift_JIS \x82\xC9\x82\xC8\x82\xA2\x95\xB6\x8E\x9A\x82\xC5\x82\xB7 [%s] %d \x8Ds %d "
    "\x95\xB6\x8E\x9A\x96\xDA %s (U+%s)\n";
// page: bcdpack
// "Shift_JIS にない文字がほかに %d 個あります [%s]\n"
inline constexpr std::string_view kTextMoreUnencodable =
    "Shift_JIS \x82\xC9\x82\xC8\x82\xA2\x95\xB6\x8E\x9A\x82\xAA\x82\xD9\x82\xA9\x82\xC9 %d "
    "\x8C\xC2\x82\xA0\x82\xE8\x82\xDC\x82\xB7 [%s]\n";
// page: bcdpack
// "Shift_JIS に戻すには大きすぎるテキストです (%d MiB まで) [%s]\n"
inline constexpr std::string_view kTextTooLarge =
    "Shift_JIS \x82\xC9\x96\xDF\x82\xB7\x82\xC9\x82\xCD\x91\xE5\x82\xAB\x82\xB7\x82\xAC\x82\xE9\x83"
    "e\x83L\x83X\x83g\x82\xC5\x82\xB7 (%d MiB \x82\xDC\x82\xC5) [%s]\n";
// page: bcdpack
// "警告: 元のリストを使わずに置き換えます (-l で順序とフォルダを保てます) [%s]\n"
inline constexpr std::string_view kListWithoutTemplate =
    "\x8Cx\x8D\x90: "
    "\x8C\xB3\x82\xCC\x83\x8A\x83X\x83g\x82\xF0\x8Eg\x82\xED\x82\xB8\x82\xC9\x92u\x82\xAB\x8A\xB7"
    "\x82\xA6\x82\xDC\x82\xB7 (-l "
    "\x82\xC5\x8F\x87\x8F\x98\x82\xC6\x83t\x83H\x83\x8B\x83_"
    "\x82\xF0\x95\xDB\x82\xC4\x82\xDC\x82\xB7) [%s]\n";
// page: bcdpack
// " 変更 [%s]\tサイズ [%d]\n"
inline constexpr std::string_view kPlanChanged =
    " \x95\xCF\x8DX [%s]\t\x83T\x83"
    "C\x83Y [%d]\n";
// page: bcdpack
// " 追加 [%s]\tサイズ [%d]\n"
inline constexpr std::string_view kPlanAdded =
    " \x92\xC7\x89\xC1 [%s]\t\x83T\x83"
    "C\x83Y [%d]\n";
// page: bcdpack
// " 元のアーカイブから [%s]\tサイズ [%d]\n"
inline constexpr std::string_view kPlanOriginal =
    " \x8C\xB3\x82\xCC\x83"
    "A\x81[\x83J\x83"
    "C\x83u\x82\xA9\x82\xE7 [%s]\t\x83T\x83"
    "C\x83Y [%d]\n";
// page: bcdpack
// " 変更なし [%s]\tサイズ [%d]\n"
inline constexpr std::string_view kPlanKept =
    " \x95\xCF\x8DX\x82\xC8\x82\xB5 [%s]\t\x83T\x83"
    "C\x83Y [%d]\n";
// page: bcdpack
// "\n変更なし [%d] : 変更 [%d] : 追加 [%d]\n"
inline constexpr std::string_view kPlanTotals =
    "\n\x95\xCF\x8DX\x82\xC8\x82\xB5 [%d] : \x95\xCF\x8DX [%d] : \x92\xC7\x89\xC1 [%d]\n";
// page: bcdpack
// " バイト数 [%d] : 元のバイト数 [%d]\n"
inline constexpr std::string_view kPlanSizes =
    " \x83o\x83"
    "C\x83g\x90\x94 [%d] : \x8C\xB3\x82\xCC\x83o\x83"
    "C\x83g\x90\x94 [%d]\n";
// page: bcdpack
// "\n試行のため何も作成しませんでした\n"
inline constexpr std::string_view kDryRunDone =
    "\n\x8E\x8E\x8Ds\x82\xCC\x82\xBD\x82\xDF\x89\xBD\x82\xE0\x8D\xEC\x90\xAC\x82\xB5\x82\xDC\x82"
    "\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD\n";
// page: bcdtool
// "リストファイルは一つ下のフォルダにあります [%s]\n"
inline constexpr std::string_view kHintListsOneFolderDown =
    "\x83\x8A\x83X\x83g\x83t\x83@\x83"
    "C\x83\x8B\x82\xCD\x88\xEA\x82\xC2\x89\xBA\x82\xCC\x83t\x83H\x83\x8B\x83_"
    "\x82\xC9\x82\xA0\x82\xE8\x82\xDC\x82\xB7 [%s]\n";
// page: bcdtool
// "-l にはアーカイブではなくそのリストファイル (*.bcl) を指定してください [%s]\n"
inline constexpr std::string_view kHintListNotArchive =
    "-l \x82\xC9\x82\xCD\x83"
    "A\x81[\x83J\x83"
    "C\x83u\x82\xC5\x82\xCD\x82\xC8\x82\xAD\x82\xBB\x82\xCC\x83\x8A\x83X\x83g\x83t\x83@\x83"
    "C\x83\x8B (*.bcl) \x82\xF0\x8Ew\x92\xE8\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2 "
    "[%s]\n";
// page: bcdtool
// "-f がなければ実際の実行は拒否されます\n"
inline constexpr std::string_view kDryRunRefusedWithoutForce =
    "-f "
    "\x82\xAA\x82\xC8\x82\xAF\x82\xEA\x82\xCE\x8E\xC0\x8D\xDB\x82\xCC\x8E\xC0\x8Ds\x82\xCD\x8B\x91"
    "\x94\xDB\x82\xB3\x82\xEA\x82\xDC\x82\xB7\n";
// page: bcdpack
// "バックアップを作成しました [%s]\n"
inline constexpr std::string_view kBackupCreated =
    "\x83o\x83"
    "b\x83N\x83"
    "A\x83"
    "b\x83v\x82\xF0\x8D\xEC\x90\xAC\x82\xB5\x82\xDC\x82\xB5\x82\xBD [%s]\n";
// page: bcdpack
// "元のファイルを戻せませんでした。元のファイルの場所 [%s]\n"
inline constexpr std::string_view kOldFileKeptAs =
    "\x8C\xB3\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xF0\x96\xDF\x82\xB9\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD\x81"
    "B\x8C\xB3\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xCC\x8F\xEA\x8F\x8A [%s]\n";

// A change to a game folder that a kill or a power cut interrupted.
// page: bcdpack bcdtool
// "中断された変更を完了しました [%s]\n"
inline constexpr std::string_view kChangeFinished =
    "\x92\x86\x92"
    "f\x82\xB3\x82\xEA\x82\xBD\x95\xCF\x8DX\x82\xF0\x8A\xAE\x97\xB9\x82\xB5\x82\xDC\x82\xB5\x82\xBD"
    " [%s]\n";
// page: bcdpack bcdtool
// "中断された変更を元に戻しました [%s]\n"
inline constexpr std::string_view kChangeUndone =
    "\x92\x86\x92"
    "f\x82\xB3\x82\xEA\x82\xBD\x95\xCF\x8DX\x82\xF0\x8C\xB3\x82\xC9\x96\xDF\x82\xB5\x82\xDC\x82\xB5"
    "\x82\xBD [%s]\n";
// page: bcdpack bcdtool
// "中断された変更を直せませんでした [%s]\n"
inline constexpr std::string_view kChangeUnsettled =
    "\x92\x86\x92"
    "f\x82\xB3\x82\xEA\x82\xBD\x95\xCF\x8DX\x82\xF0\x92\xBC\x82\xB9\x82\xDC\x82\xB9\x82\xF1\x82\xC5"
    "\x82\xB5\x82\xBD [%s]\n";
// page: bcdpack bcdtool
// "中断された変更の記録を読めません [%s]\n"
inline constexpr std::string_view kJournalUnreadable =
    "\x92\x86\x92"
    "f\x82\xB3\x82\xEA\x82\xBD\x95\xCF\x8DX\x82\xCC\x8BL\x98^"
    "\x82\xF0\x93\xC7\x82\xDF\x82\xDC\x82\xB9\x82\xF1 [%s]\n";
// page: bcdpack bcdtool
// "中断された変更があります。bcdtool recover を実行してください [%s]\n"
inline constexpr std::string_view kChangeInterrupted =
    "\x92\x86\x92"
    "f\x82\xB3\x82\xEA\x82\xBD\x95\xCF\x8DX\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB7\x81"
    "Bbcdtool recover \x82\xF0\x8E\xC0\x8Ds\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2 [%s]\n";
// page: bcdpack bcdtool
// "ほかの実行がこのフォルダを変更しています [%s]\n"
inline constexpr std::string_view kFolderBusy =
    "\x82\xD9\x82\xA9\x82\xCC\x8E\xC0\x8Ds\x82\xAA\x82\xB1\x82\xCC\x83t\x83H\x83\x8B\x83_"
    "\x82\xF0\x95\xCF\x8DX\x82\xB5\x82\xC4\x82\xA2\x82\xDC\x82\xB7 [%s]\n";
// page: bcdtool
// "中断された変更はありません [%s]\n"
inline constexpr std::string_view kNothingToRecover =
    "\x92\x86\x92"
    "f\x82\xB3\x82\xEA\x82\xBD\x95\xCF\x8DX\x82\xCD\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1 [%s]\n";
// page: bcdtool
// "残っていた一時ファイルを削除しました [%s]\n"
inline constexpr std::string_view kLeftoverRemoved =
    "\x8E"
    "c\x82\xC1\x82\xC4\x82\xA2\x82\xBD\x88\xEA\x8E\x9E\x83t\x83@\x83"
    "C\x83\x8B\x82\xF0\x8D\xED\x8F\x9C\x82\xB5\x82\xDC\x82\xB5\x82\xBD [%s]\n";

// bcdtool's texts.
// page: bcdtool
// "コマンドラインが正しくありません: %s (%s --help で使用法を表示します)\n"
inline constexpr std::string_view kToolBadCommandLine =
    "\x83R\x83}\x83\x93\x83h\x83\x89\x83"
    "C\x83\x93\x82\xAA\x90\xB3\x82\xB5\x82\xAD\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1: %s (%s "
    "--help \x82\xC5\x8Eg\x97p\x96@\x82\xF0\x95\\\x8E\xA6\x82\xB5\x82\xDC\x82\xB7)\n";
// page: bcdtool
// "リスト [%s] アーカイブ [%s]\n"
inline constexpr std::string_view kToolListHeading =
    "\x83\x8A\x83X\x83g [%s] \x83"
    "A\x81[\x83J\x83"
    "C\x83u [%s]\n";
// page: -
// "%s %s %s\n"
inline constexpr std::string_view kToolListRecord = "%s %s %s\n";
// page: -
// "%s\n"
inline constexpr std::string_view kToolExtracted = "%s\n";
// page: bcdtool
// "ファイルを開けませんでした [%s] [%s]\n"
inline constexpr std::string_view kToolArchiveOpenFailed =
    "\x83t\x83@\x83"
    "C\x83\x8B\x82\xF0\x8AJ\x82\xAF\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD [%s] [%s]\n";
// page: bcdtool
// "リストファイルがありません [%s]\n"
inline constexpr std::string_view kToolNoListFile =
    "\x83\x8A\x83X\x83g\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1 [%s]\n";
// page: bcdtool
// "不正なエントリです [%s] [%s]\n"
inline constexpr std::string_view kToolBadRecord =
    "\x95s\x90\xB3\x82\xC8\x83G\x83\x93\x83g\x83\x8A\x82\xC5\x82\xB7 [%s] [%s]\n";
// page: bcdtool
// "アーカイブが途中で終わっています [%s] [%s]\n"
inline constexpr std::string_view kToolOutsideArchive =
    "\x83"
    "A\x81[\x83J\x83"
    "C\x83u\x82\xAA\x93r\x92\x86\x82\xC5\x8FI\x82\xED\x82\xC1\x82\xC4\x82\xA2\x82\xDC\x82\xB7 [%s] "
    "[%s]\n";
// page: bcdtool
// "使用できないファイル名です [%s] [%s]\n"
inline constexpr std::string_view kToolUnsafeName =
    "\x8Eg\x97p\x82\xC5\x82\xAB\x82\xC8\x82\xA2\x83t\x83@\x83"
    "C\x83\x8B\x96\xBC\x82\xC5\x82\xB7 [%s] [%s]\n";
// page: bcdtool
// "警告: Windows では使用できないファイル名です [%s] [%s]\n"
inline constexpr std::string_view kToolWindowsRefusesName =
    "\x8Cx\x8D\x90: Windows "
    "\x82\xC5\x82\xCD\x8Eg\x97p\x82\xC5\x82\xAB\x82\xC8\x82\xA2\x83t\x83@\x83"
    "C\x83\x8B\x96\xBC\x82\xC5\x82\xB7 [%s] [%s]\n";
// page: bcdtool
// "同じファイル名のエントリです [%s] [%s] [%s] [%s]\n"
inline constexpr std::string_view kToolSamePath =
    "\x93\xAF\x82\xB6\x83t\x83@\x83"
    "C\x83\x8B\x96\xBC\x82\xCC\x83G\x83\x93\x83g\x83\x8A\x82\xC5\x82\xB7 [%s] [%s] [%s] "
    "[%s]\n";
// page: bcdtool
// "一致するエントリがありません [%s]\n"
inline constexpr std::string_view kToolNoMatch =
    "\x88\xEA\x92v\x82\xB7\x82\xE9\x83G\x83\x93\x83g\x83\x8A\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82"
    "\xB9\x82\xF1 [%s]\n";
// page: bcdtool
// "リスト数 [%s] : エントリ数 [%s] : バイト数 [%s] : 失敗 [%s]\n"
inline constexpr std::string_view kToolSummary =
    "\x83\x8A\x83X\x83g\x90\x94 [%s] : \x83G\x83\x93\x83g\x83\x8A\x90\x94 [%s] : \x83o\x83"
    "C\x83g\x90\x94 [%s] : \x8E\xB8\x94s [%s]\n";
// page: bcdtool
// "UTF-8 に変換したテキスト [%s]\n"
inline constexpr std::string_view kToolTextsConverted =
    "UTF-8 \x82\xC9\x95\xCF\x8A\xB7\x82\xB5\x82\xBD\x83"
    "e\x83L\x83X\x83g [%s]\n";
// page: bcdtool
// "既存のファイル [%s]\n"
inline constexpr std::string_view kToolKeptExisting =
    "\x8A\xF9\x91\xB6\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B [%s]\n";
// page: bcdtool
// "%s / %s ファイル  %s / %s バイト"
inline constexpr std::string_view kToolProgress =
    "%s / %s \x83t\x83@\x83"
    "C\x83\x8B  %s / %s \x83o\x83"
    "C\x83g";
// page: bcdtool
// "標準出力に書き込めませんでした\n"
inline constexpr std::string_view kToolOutputFailed =
    "\x95W\x8F\x80\x8Fo\x97\xCD\x82\xC9\x8F\x91\x82\xAB\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1\x82"
    "\xC5\x82\xB5\x82\xBD\n";

// bcdtool's failures with the system's reason, naming the list and record.
// page: bcdtool
// "ファイルを開けませんでした [%s] (%s)\n"
inline constexpr std::string_view kToolOpenFailed =
    "\x83t\x83@\x83"
    "C\x83\x8B\x82\xF0\x8AJ\x82\xAF\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD [%s] (%s)\n";
// page: bcdtool
// "ファイルを開けませんでした [%s] [%s] (%s)\n"
inline constexpr std::string_view kToolArchiveMissing =
    "\x83t\x83@\x83"
    "C\x83\x8B\x82\xF0\x8AJ\x82\xAF\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD [%s] [%s] "
    "(%s)\n";
// page: bcdtool
// "ファイルが既に存在します [%s] [%s] [%s]\n"
inline constexpr std::string_view kToolMemberExists =
    "\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8A\xF9\x82\xC9\x91\xB6\x8D\xDD\x82\xB5\x82\xDC\x82\xB7 [%s] [%s] [%s]\n";
// page: bcdtool
// "ファイルを作成できませんでした [%s] [%s] [%s] (%s)\n"
inline constexpr std::string_view kToolCreateFailed =
    "\x83t\x83@\x83"
    "C\x83\x8B\x82\xF0\x8D\xEC\x90\xAC\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82"
    "\xBD [%s] [%s] [%s] (%s)\n";
// page: bcdtool
// "ファイルに書き込めませんでした [%s] [%s] [%s] (%s)\n"
inline constexpr std::string_view kToolWriteFailed =
    "\x83t\x83@\x83"
    "C\x83\x8B\x82\xC9\x8F\x91\x82\xAB\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82"
    "\xBD [%s] [%s] [%s] (%s)\n";
// page: bcdtool
// "アーカイブが途中で終わっています [%s] [%s] [%s]\n"
inline constexpr std::string_view kToolMemberCut =
    "\x83"
    "A\x81[\x83J\x83"
    "C\x83u\x82\xAA\x93r\x92\x86\x82\xC5\x8FI\x82\xED\x82\xC1\x82\xC4\x82\xA2\x82\xDC\x82\xB7 [%s] "
    "[%s] [%s]\n";
// page: bcdtool
// "ディレクトリを作成できません [%s] [%s] [%s] (%s)\n"
inline constexpr std::string_view kToolFolderFailed =
    "\x83"
    "f\x83"
    "B\x83\x8C\x83N\x83g\x83\x8A\x82\xF0\x8D\xEC\x90\xAC\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1 "
    "[%s] [%s] [%s] (%s)\n";
// page: bcdtool
// "ディレクトリを作成できません [%s] (%s)\n"
inline constexpr std::string_view kToolOutFolderFailed =
    "\x83"
    "f\x83"
    "B\x83\x8C\x83N\x83g\x83\x8A\x82\xF0\x8D\xEC\x90\xAC\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1 "
    "[%s] (%s)\n";

// bcdtool list --hash, bcdtool diff.
// page: -
// "%s %s %s %s\n"
inline constexpr std::string_view kToolListHashedRecord = "%s %s %s %s\n";
// page: bcdtool
// "追加されたリスト [%s]\n"
inline constexpr std::string_view kDiffListAdded =
    "\x92\xC7\x89\xC1\x82\xB3\x82\xEA\x82\xBD\x83\x8A\x83X\x83g [%s]\n";
// page: bcdtool
// "削除されたリスト [%s]\n"
inline constexpr std::string_view kDiffListRemoved =
    "\x8D\xED\x8F\x9C\x82\xB3\x82\xEA\x82\xBD\x83\x8A\x83X\x83g [%s]\n";
// page: bcdtool
// "追加 [%s] [%s]\n"
inline constexpr std::string_view kDiffMemberAdded = "\x92\xC7\x89\xC1 [%s] [%s]\n";
// page: bcdtool
// "削除 [%s] [%s]\n"
inline constexpr std::string_view kDiffMemberRemoved = "\x8D\xED\x8F\x9C [%s] [%s]\n";
// page: bcdtool
// "変更 [%s] [%s]\n"
inline constexpr std::string_view kDiffMemberChanged = "\x95\xCF\x8DX [%s] [%s]\n";
// bcdtool patch.
// page: bcdtool
// "パッチを作成しました [%s] : リスト [%s] : 変更 [%s] : 追加 [%s] : 削除 [%s]\n"
inline constexpr std::string_view kPatchCreated =
    "\x83p\x83"
    "b\x83`\x82\xF0\x8D\xEC\x90\xAC\x82\xB5\x82\xDC\x82\xB5\x82\xBD [%s] : \x83\x8A\x83X\x83g [%s] "
    ": \x95\xCF\x8DX [%s] : \x92\xC7\x89\xC1 [%s] : \x8D\xED\x8F\x9C [%s]\n";
// page: bcdtool
// "違いがないためパッチを作成しませんでした [%s] [%s]\n"
inline constexpr std::string_view kPatchNothingToPatch =
    "\x88\xE1\x82\xA2\x82\xAA\x82\xC8\x82\xA2\x82\xBD\x82\xDF\x83p\x83"
    "b\x83`\x82\xF0\x8D\xEC\x90\xAC\x82\xB5\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD [%s] "
    "[%s]\n";
// page: bcdtool
// "片方にしかないリストはパッチにできません [%s]\n"
inline constexpr std::string_view kPatchListNotPaired =
    "\x95\xD0\x95\xFB\x82\xC9\x82\xB5\x82\xA9\x82\xC8\x82\xA2\x83\x8A\x83X\x83g\x82\xCD\x83p\x83"
    "b\x83`\x82\xC9\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1 [%s]\n";
// page: bcdtool
// "元のゲームのどのアーカイブのフォルダでもありません [%s]\n"
inline constexpr std::string_view kPatchFolderOfNoList =
    "\x8C\xB3\x82\xCC\x83Q\x81[\x83\x80\x82\xCC\x82\xC7\x82\xCC\x83"
    "A\x81[\x83J\x83"
    "C\x83u\x82\xCC\x83t\x83H\x83\x8B\x83_\x82\xC5\x82\xE0\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1 "
    "[%s]\n";
// page: bcdtool
// "--text は変更したファイルのフォルダにだけ使えます [%s]\n"
inline constexpr std::string_view kPatchTextNeedsChangedFiles =
    "--text \x82\xCD\x95\xCF\x8DX\x82\xB5\x82\xBD\x83t\x83@\x83"
    "C\x83\x8B\x82\xCC\x83t\x83H\x83\x8B\x83_\x82\xC9\x82\xBE\x82\xAF\x8Eg\x82\xA6\x82\xDC\x82"
    "\xB7 [%s]\n";
// page: bcdtool
// "複数のリストのフォルダです。パックしたゲームからパッチを作成してください [%s]\n"
inline constexpr std::string_view kPatchFolderOfSeveralLists =
    "\x95\xA1\x90\x94\x82\xCC\x83\x8A\x83X\x83g\x82\xCC\x83t\x83H\x83\x8B\x83_\x82\xC5\x82\xB7\x81"
    "B\x83p\x83"
    "b\x83N\x82\xB5\x82\xBD\x83Q\x81[\x83\x80\x82\xA9\x82\xE7\x83p\x83"
    "b\x83`\x82\xF0\x8D\xEC\x90\xAC\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2 [%s]\n";
// page: bcdtool
// "リストのアーカイブ名が変わっています [%s]\n"
inline constexpr std::string_view kPatchArchiveRenamed =
    "\x83\x8A\x83X\x83g\x82\xCC\x83"
    "A\x81[\x83J\x83"
    "C\x83u\x96\xBC\x82\xAA\x95\xCF\x82\xED\x82\xC1\x82\xC4\x82\xA2\x82\xDC\x82\xB7 [%s]\n";
// page: bcdtool
// "パッチファイルではありません [%s]\n"
inline constexpr std::string_view kPatchNotAPatch =
    "\x83p\x83"
    "b\x83`\x83t\x83@\x83"
    "C\x83\x8B\x82\xC5\x82\xCD\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1 [%s]\n";
// page: bcdtool
// "対応していない版のパッチです [%s] [%s]\n"
inline constexpr std::string_view kPatchUnknownVersion =
    "\x91\xCE\x89\x9E\x82\xB5\x82\xC4\x82\xA2\x82\xC8\x82\xA2\x94\xC5\x82\xCC\x83p\x83"
    "b\x83`\x82\xC5\x82\xB7 [%s] [%s]\n";
// page: bcdtool
// "パッチファイルが途中で終わっています [%s]\n"
inline constexpr std::string_view kPatchTruncated =
    "\x83p\x83"
    "b\x83`\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x93r\x92\x86\x82\xC5\x8FI\x82\xED\x82\xC1\x82\xC4\x82\xA2\x82\xDC\x82\xB7 "
    "[%s]\n";
// page: bcdtool
// "パッチの目録が壊れています [%s]\n"
inline constexpr std::string_view kPatchManifestDamaged =
    "\x83p\x83"
    "b\x83`\x82\xCC\x96\xDA\x98^\x82\xAA\x89\xF3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB7 [%s]\n";
// page: bcdtool
// "パッチのデータが壊れています [%s] [%s]\n"
inline constexpr std::string_view kPatchDataDamaged =
    "\x83p\x83"
    "b\x83`\x82\xCC\x83"
    "f\x81[\x83^\x82\xAA\x89\xF3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB7 [%s] [%s]\n";
// page: bcdtool
// "パッチの作成元と違います (ありません) [%s] [%s]\n"
inline constexpr std::string_view kPatchWrongMissing =
    "\x83p\x83"
    "b\x83`\x82\xCC\x8D\xEC\x90\xAC\x8C\xB3\x82\xC6\x88\xE1\x82\xA2\x82\xDC\x82\xB7 "
    "(\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1) [%s] [%s]\n";
// page: bcdtool
// "パッチの作成元と違います (サイズ) [%s] [%s]\n"
inline constexpr std::string_view kPatchWrongSize =
    "\x83p\x83"
    "b\x83`\x82\xCC\x8D\xEC\x90\xAC\x8C\xB3\x82\xC6\x88\xE1\x82\xA2\x82\xDC\x82\xB7 (\x83T\x83"
    "C\x83Y) [%s] [%s]\n";
// page: bcdtool
// "パッチの作成元と違います (内容) [%s] [%s]\n"
inline constexpr std::string_view kPatchWrongBytes =
    "\x83p\x83"
    "b\x83`\x82\xCC\x8D\xEC\x90\xAC\x8C\xB3\x82\xC6\x88\xE1\x82\xA2\x82\xDC\x82\xB7 (\x93\xE0\x97"
    "e) [%s] [%s]\n";
// page: bcdtool
// "このパッチは適用済みです。何も変更しませんでした [%s]\n"
inline constexpr std::string_view kPatchAlreadyApplied =
    "\x82\xB1\x82\xCC\x83p\x83"
    "b\x83`\x82\xCD\x93K\x97p\x8D\xCF\x82\xDD\x82\xC5\x82\xB7\x81"
    "B\x89\xBD\x82\xE0\x95\xCF\x8DX\x82\xB5\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD [%s]\n";
// page: bcdtool
// "作成元 [%s] : サイズ [%s] : SHA-256 [%s]\n"
inline constexpr std::string_view kPatchEdition =
    "\x8D\xEC\x90\xAC\x8C\xB3 [%s] : \x83T\x83"
    "C\x83Y [%s] : SHA-256 [%s]\n";
// page: bcdtool
// " 変更 [%s]\tサイズ [%s] -> [%s]\n"
inline constexpr std::string_view kPatchShowChanged =
    " \x95\xCF\x8DX [%s]\t\x83T\x83"
    "C\x83Y [%s] -> [%s]\n";
// page: bcdtool
// " 追加 [%s]\tサイズ [%s]\n"
inline constexpr std::string_view kPatchShowAdded =
    " \x92\xC7\x89\xC1 [%s]\t\x83T\x83"
    "C\x83Y [%s]\n";
// page: bcdtool
// " 削除 [%s]\tサイズ [%s]\n"
inline constexpr std::string_view kPatchShowRemoved =
    " \x8D\xED\x8F\x9C [%s]\t\x83T\x83"
    "C\x83Y [%s]\n";
// page: bcdtool
// "置き換えます [%s]\n"
inline constexpr std::string_view kPatchWillReplace =
    "\x92u\x82\xAB\x8A\xB7\x82\xA6\x82\xDC\x82\xB7 [%s]\n";
// page: bcdtool
// "フォルダを作成します [%s]\n"
inline constexpr std::string_view kPatchWillMakeFolder =
    "\x83t\x83H\x83\x8B\x83_\x82\xF0\x8D\xEC\x90\xAC\x82\xB5\x82\xDC\x82\xB7 [%s]\n";
// page: bcdtool
// "試行のため何も変更しませんでした [%s]\n"
inline constexpr std::string_view kPatchDryRun =
    "\x8E\x8E\x8Ds\x82\xCC\x82\xBD\x82\xDF\x89\xBD\x82\xE0\x95\xCF\x8DX\x82\xB5\x82\xDC\x82\xB9\x82"
    "\xF1\x82\xC5\x82\xB5\x82\xBD [%s]\n";
// page: bcdtool
// "ディスクの空き容量が足りません [%s] : 必要 [%s] : 空き [%s]\n"
inline constexpr std::string_view kPatchNoSpace =
    "\x83"
    "f\x83"
    "B\x83X\x83N\x82\xCC\x8B\xF3\x82\xAB\x97"
    "e\x97\xCA\x82\xAA\x91\xAB\x82\xE8\x82\xDC\x82\xB9\x82\xF1 [%s] : \x95K\x97v [%s] : "
    "\x8B\xF3\x82\xAB [%s]\n";
// page: bcdtool
// "元に戻すためのファイルが既にあります [%s]\n"
inline constexpr std::string_view kPatchBackupTaken =
    "\x8C\xB3\x82\xC9\x96\xDF\x82\xB7\x82\xBD\x82\xDF\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8A\xF9\x82\xC9\x82\xA0\x82\xE8\x82\xDC\x82\xB7 [%s]\n";
// page: bcdtool
// "このパッチを以前に適用したときのファイルです。bcdtool patch undo で消せます [%s]\n"
inline constexpr std::string_view kPatchKeptByEarlierApply =
    "\x82\xB1\x82\xCC\x83p\x83"
    "b\x83`\x82\xF0\x88\xC8\x91O\x82\xC9\x93K\x97p\x82\xB5\x82\xBD\x82\xC6\x82\xAB\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xC5\x82\xB7\x81"
    "Bbcdtool patch undo \x82\xC5\x8F\xC1\x82\xB9\x82\xDC\x82\xB7 [%s]\n";
// page: bcdtool
// "パッチで作ったファイルが記録と一致しません [%s] [%s]\n"
inline constexpr std::string_view kPatchBuiltWrong =
    "\x83p\x83"
    "b\x83`\x82\xC5\x8D\xEC\x82\xC1\x82\xBD\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8BL\x98^\x82\xC6\x88\xEA\x92v\x82\xB5\x82\xDC\x82\xB9\x82\xF1 [%s] [%s]\n";
// page: bcdtool
// "パッチを適用しました [%s]\n"
inline constexpr std::string_view kPatchApplied =
    "\x83p\x83"
    "b\x83`\x82\xF0\x93K\x97p\x82\xB5\x82\xDC\x82\xB5\x82\xBD [%s]\n";
// page: bcdtool
// "元のファイルを保存しました [%s]\n"
inline constexpr std::string_view kPatchKept =
    "\x8C\xB3\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xF0\x95\xDB\x91\xB6\x82\xB5\x82\xDC\x82\xB5\x82\xBD [%s]\n";
// page: bcdtool
// "このパッチは適用されていません [%s]\n"
inline constexpr std::string_view kPatchNotApplied =
    "\x82\xB1\x82\xCC\x83p\x83"
    "b\x83`\x82\xCD\x93K\x97p\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1 [%s]\n";
// page: bcdtool
// "パッチの適用後に変更されたファイルです [%s]\n"
inline constexpr std::string_view kPatchChangedSince =
    "\x83p\x83"
    "b\x83`\x82\xCC\x93K\x97p\x8C\xE3\x82\xC9\x95\xCF\x8DX\x82\xB3\x82\xEA\x82\xBD\x83t\x83@\x83"
    "C\x83\x8B\x82\xC5\x82\xB7 [%s]\n";
// page: bcdtool
// "元に戻すためのファイルがありません [%s]\n"
inline constexpr std::string_view kPatchBackupMissing =
    "\x8C\xB3\x82\xC9\x96\xDF\x82\xB7\x82\xBD\x82\xDF\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1 [%s]\n";
// page: bcdtool
// "保存した元のファイルが保存時と一致しません [%s]\n"
inline constexpr std::string_view kPatchKeptChanged =
    "\x95\xDB\x91\xB6\x82\xB5\x82\xBD\x8C\xB3\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x95\xDB\x91\xB6\x8E\x9E\x82\xC6\x88\xEA\x92v\x82\xB5\x82\xDC\x82\xB9\x82\xF1"
    " [%s]\n";
// page: bcdtool
// "パッチを元に戻しました [%s]\n"
inline constexpr std::string_view kPatchUndone =
    "\x83p\x83"
    "b\x83`\x82\xF0\x8C\xB3\x82\xC9\x96\xDF\x82\xB5\x82\xDC\x82\xB5\x82\xBD [%s]\n";

}  // namespace bcd::msg
