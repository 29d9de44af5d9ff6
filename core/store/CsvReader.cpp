#include "core/store/CsvReader.h"

namespace quarn {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

}  // namespace

CsvReader::CsvReader(std::string_view text) : text_(text) {
  if (text_.starts_with(kByteOrderMark)) pos_ = kByteOrderMark.size();
}

bool CsvReader::Next(std::vector<std::string>& fields) {
  fields.clear();
  if (!error_.empty()) return false;

  // Consumes one line end at pos_ (CRLF counts as one).
  const auto consumeLineEnd = [this] {
    if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
    ++currentLine_;
  };

  while (pos_ < text_.size() && IsLineEnd(text_[pos_])) consumeLineEnd();
  if (pos_ >= text_.size()) return false;
  recordLine_ = currentLine_;

  for (;;) {
    std::string field;
    if (pos_ < text_.size() && text_[pos_] == '"') {
      const std::size_t fieldLine = currentLine_;
      ++pos_;
      for (;;) {
        if (pos_ >= text_.size()) {
          error_ = "line " + std::to_string(fieldLine) + ": a quoted field has no closing quote";
          fields.clear();
          return false;
        }
        const char c = text_[pos_];
        if (c == '"') {
          if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
            field += '"';
            pos_ += 2;
            continue;
          }
          ++pos_;
          break;
        }
        // Line ends inside quotes belong to the field but still count as lines,
        // so that later messages name the right line.
        if (c == '\n' || (c == '\r' && (pos_ + 1 >= text_.size() || text_[pos_ + 1] != '\n'))) {
          ++currentLine_;
        }
        field += c;
        ++pos_;
      }
      if (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_])) {
        error_ = "line " + std::to_string(currentLine_) +
                 ": unexpected text after the closing quote of a field";
        fields.clear();
        return false;
      }
    } else {
      const std::size_t start = pos_;
      while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_])) ++pos_;
      field.assign(text_.substr(start, pos_ - start));
    }
    fields.push_back(std::move(field));

    if (pos_ >= text_.size()) return true;
    if (text_[pos_] == ',') {
      ++pos_;
      continue;
    }
    consumeLineEnd();
    return true;
  }
}

std::vector<std::vector<std::string>> ReadCsv(std::string_view text, std::string* error) {
  std::vector<std::vector<std::string>> rows;
  CsvReader reader(text);
  std::vector<std::string> fields;
  while (reader.Next(fields)) rows.push_back(fields);
  if (error) *error = reader.error();
  return rows;
}

}  // namespace quarn
