/*
 * Models the folder tree that a list and its archive extract to, as a map from UTF-8 relative
 * paths to contents. Each list is split into text lines, and each bracketed name line, with the
 * offset and size on the two lines after it, becomes one record. The name is split into
 * Shift_JIS-aware parts and converted, and the first record of each path takes its bytes from the
 * archive. The file map and a set of folders together catch a file where a folder is, or the other
 * way round, and any record left out clears clean.
 */
#include "folder_layout.h"

#include <optional>
#include <set>
#include <vector>

#include "support/iconv_text.h"

namespace e2e {
namespace {

// The lines of the list's text: up to a 0x1A, CRs dropped.
std::vector<std::string> text_lines(std::string_view list) {
  // With no 0x1A, find gives npos and the whole text is kept.
  list = list.substr(0, list.find('\x1A'));
  std::vector<std::string> lines;
  std::string line;
  for (char c : list) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  // A last line with no line end still counts.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

bool is_lead_byte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The parts of a Shift_JIS name in UTF-8; nothing for one that cannot be a
// path inside the archive's folder.
std::optional<std::vector<std::string>> path_parts(std::string_view name) {
  std::vector<std::string> parts(1);
  for (std::size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    // A trail byte may be 0x5C, so a lead byte takes its pair whole rather than splitting there; a
    // lead byte that is the last byte stays a single byte.
    if (is_lead_byte(c) && i + 1 < name.size()) {
      parts.back() += name.substr(i++, 2);
    } else if (c == '\\' || c == '/' || c == ':') {
      parts.emplace_back();
    } else {
      parts.back() += name[i];
    }
  }
  for (std::string& part : parts) {
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    std::optional<std::string> utf8 = test_support::convert("UTF-8", "CP932", part);
    if (!utf8) return std::nullopt;
    part = *utf8;
  }
  return parts;
}

}  // namespace

FolderExtraction extract_in_folders(std::string_view list, std::string_view archive) {
  return extract_in_folders(std::vector<std::string_view>{list}, archive);
}

FolderExtraction extract_in_folders(const std::vector<std::string_view>& lists,
                                    std::string_view archive) {
  FolderExtraction extraction;
  std::map<std::string, std::string>& tree = extraction.files;
  std::map<std::string, std::pair<std::size_t, std::size_t>> bytes_of;  // offset, size
  std::set<std::string> folders;
  for (std::string_view list : lists) {
    std::vector<std::string> lines = text_lines(list);
    // The first two lines are never read as records, and a name needs both of its number lines
    // after it.
    for (std::size_t i = 2; i + 2 < lines.size(); ++i) {
      if (lines[i].empty() || lines[i][0] != '[') continue;
      // With no ']', find gives npos and the rest of the line is taken.
      std::string name = lines[i].substr(1, lines[i].find(']') - 1);
      std::pair<std::size_t, std::size_t> bytes = {std::stoul(lines[i + 1]),
                                                   std::stoul(lines[i + 2])};
      i += 2;
      std::optional<std::vector<std::string>> parts = path_parts(name);
      if (!parts) {
        extraction.clean = false;
        continue;
      }
      std::string path;
      bool blocked = false;
      for (std::size_t p = 0; p + 1 < parts->size(); ++p) {
        path += (*parts)[p];
        // A prefix that is already a file means this path would need a folder there.
        blocked = blocked || tree.count(path);
        path += '/';
      }
      path += parts->back();
      if (tree.count(path)) {
        extraction.shared.insert(path);
        if (bytes_of[path] != bytes) extraction.clean = false;
        continue;
      }
      if (blocked || folders.count(path)) {
        extraction.clean = false;
        continue;
      }
      // substr clips a size past the archive's end.
      tree[path] = std::string(archive.substr(bytes.first, bytes.second));
      bytes_of[path] = bytes;
      std::string folder = path;
      while (folder.find('/') != std::string::npos) {
        folder.erase(folder.rfind('/'));
        folders.insert(folder);
      }
    }
  }
  return extraction;
}

}  // namespace e2e
