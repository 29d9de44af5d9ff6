#include "core/store/CsvReader.h"

namespace quarn {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

}  // namespace

CsvReader::CsvReader(std::string_view text, EmptyLines emptyLines) : text_(text), emptyLines_(emptyLines) {
    if (text_.starts_with(kByteOrderMark)) pos_ = kByteOrderMark.size();
}

bool CsvReader::Next(std::vector<std::string>& fields) { return Read(&fields); }

bool CsvReader::Skip() { return Read(nullptr); }

void CsvReader::Extend(std::string_view text, bool whole) {
    text_ = text;
    whole_ = whole;
    if (pos_ == 0 && text_.starts_with(kByteOrderMark)) pos_ = kByteOrderMark.size();
}

bool CsvReader::Read(std::vector<std::string>* fields) {
    waiting_ = false;
    if (whole_) return ReadRecord(fields);
    // A record is whole once something has come after its line end; until
    // then it is read again from where it began.
    const std::size_t pos = pos_, currentLine = currentLine_, recordLine = recordLine_;
    if (ReadRecord(fields) && pos_ < text_.size()) return true;
    pos_ = pos;
    currentLine_ = currentLine;
    recordLine_ = recordLine;
    error_.clear();
    if (fields) fields->clear();
    waiting_ = true;
    return false;
}

bool CsvReader::ReadRecord(std::vector<std::string>* fields) {
    // The strings already in `fields` are written over, not made anew: a
    // reader of many rows keeps their memory from one row to the next.
    std::size_t n = 0;
    const auto fail = [fields] {
        if (fields) fields->clear();
        return false;
    };
    if (!error_.empty()) return fail();

    // Consumes one line end at pos_ (CRLF counts as one).
    const auto consumeLineEnd = [this] {
        if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
        ++currentLine_;
    };

    if (emptyLines_ == EmptyLines::Keep && pos_ < text_.size() && IsLineEnd(text_[pos_])) {
        recordLine_ = currentLine_;
        consumeLineEnd();
        if (fields) fields->clear();
        return true;
    }
    while (pos_ < text_.size() && IsLineEnd(text_[pos_])) consumeLineEnd();
    if (pos_ >= text_.size()) return fail();
    recordLine_ = currentLine_;

    for (;;) {
        // Where the field's text goes; none when the record is passed over.
        std::string* field = nullptr;
        if (fields) {
            if (n == fields->size()) fields->emplace_back();
            field = &(*fields)[n++];
            field->clear();
        }
        if (pos_ < text_.size() && text_[pos_] == '"') {
            const std::size_t fieldLine = currentLine_;
            ++pos_;
            for (;;) {
                // The text up to the next quote belongs to the field as it is.
                const std::size_t quote = text_.find('"', pos_);
                if (quote == std::string_view::npos) {
                    error_ = "line " + std::to_string(fieldLine) + ": a quoted field has no closing quote";
                    return fail();
                }
                // Line ends inside quotes belong to the field but still count as lines,
                // so that later messages name the right line.
                for (std::size_t i = pos_; i < quote; ++i) {
                    const char c = text_[i];
                    if (c == '\n' || (c == '\r' && (i + 1 >= text_.size() || text_[i + 1] != '\n'))) ++currentLine_;
                }
                if (field) field->append(text_.substr(pos_, quote - pos_));
                pos_ = quote;
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                    if (field) *field += '"';
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                break;
            }
            if (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_])) {
                error_ =
                    "line " + std::to_string(currentLine_) + ": unexpected text after the closing quote of a field";
                return fail();
            }
        } else {
            const std::size_t start = pos_;
            while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_])) ++pos_;
            if (field) field->assign(text_.substr(start, pos_ - start));
        }

        if (pos_ >= text_.size()) break;
        if (text_[pos_] == ',') {
            ++pos_;
            continue;
        }
        consumeLineEnd();
        break;
    }
    if (fields) fields->resize(n);
    return true;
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
