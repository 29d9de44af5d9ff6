// The numbers the web page must show for quarn-batch's JSON lines: every
// value of the Level I, II and III records in the program's number format,
// one "Record.Field.index<TAB>text" line each, as the page keys its cells;
// with --screening also "Screening.Field<TAB>text".
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "core/text/FormatNumber.h"

namespace {

void Print(const std::string& key, const nlohmann::json& value) {
    if (value.is_array()) {
        if (!value.empty() && value[0].is_array()) {
            for (std::size_t i = 0; i < value.size(); ++i) {
                for (std::size_t j = 0; j < value[i].size(); ++j) {
                    std::cout << key << '[' << i << "]." << j << '\t' << quarn::FormatNumber(value[i][j].get<float>())
                              << '\n';
                }
            }
            return;
        }
        for (std::size_t j = 0; j < value.size(); ++j) {
            std::cout << key << '.' << j << '\t' << quarn::FormatNumber(value[j].get<float>()) << '\n';
        }
        return;
    }
    if (value.is_number()) std::cout << key << ".0\t" << quarn::FormatNumber(value.get<float>()) << '\n';
}

}  // namespace

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        const nlohmann::json row = nlohmann::json::parse(line);
        std::cout << "# " << row["Chemical"]["ChemName"].get<std::string>() << '\n';
        for (const char* record : {"LevelIResult", "LevelIIResult", "LevelIIIResult"}) {
            for (const auto& [name, value] : row[record].items()) Print(std::string(record) + "." + name, value);
        }
        // With --screening: Pov and CTD are doubles, shown as such.
        if (row.contains("Screening")) {
            for (const auto& [name, value] : row["Screening"].items()) {
                if (value.is_number())
                    std::cout << "Screening." << name << '\t' << quarn::FormatNumber(value.get<double>()) << '\n';
            }
        }
    }
    return 0;
}
