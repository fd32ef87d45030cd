#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/import/CsvTable.h"
#include "content/GameType.h"
#include "content/TaskExample.h"

namespace app {

// The build a table describes, before any file is written: the categories in
// the order of their first rows, each with its mode, titles, group and tasks;
// each task with its row, its picture files and its texts in every language.
struct TableBuild {
    struct Task {
        int row = 0;
        std::vector<std::string> pictures;
        // By language; number, cost and texts filled in.
        std::map<std::string, content::TaskExample> texts;
    };
    struct Category {
        // The key: the folder of its pictures and the name of its saved progress.
        std::string name;
        content::GameType mode = content::GameType::Default;
        int firstRow = 0;
        std::map<std::string, std::string> title;
        std::map<std::string, std::string> group;
        std::vector<Task> tasks;
    };

    // The languages of the table, the first one (that of the plain columns) first.
    std::vector<std::string> languages;
    std::vector<Category> categories;
    bool groups = false;

    // The column a header names: "answer" or "answer:russian" in the language's
    // own column ("answer" for the first language).
    std::string Column(const std::string& field, const std::string& language) const;

    // Reads the table's rows. firstLanguage is the language of the plain
    // columns; known holds every language the build can take (its interface
    // texts exist). Every problem is a line "row N, column: what" in problems.
    static TableBuild Read(const CsvTable& table, const std::string& firstLanguage,
                           const std::vector<std::string>& known, std::vector<std::string>& problems);
};

// The game mode a table names ("letters", "pixel", "scratch", "planks", "text",
// "choice", "four"); false for any other word.
bool ModeByName(const std::string& word, content::GameType& mode);

}  // namespace app
