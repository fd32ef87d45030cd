/*
 * Turns a table and a folder of pictures into a new build folder, or reports what stands in the
 * way. Data goes from the command line through the parsed table and the source build into a
 * TableBuild, which WriteBuild lays out as settings, copied assets, one content file per language
 * and numbered pictures. All of this happens in a temporary folder beside the target, which is
 * checked there and renamed into place at the end. Problems from the stages after parsing gather
 * in one list, and a stage runs only while that list is empty, because later stages rely on what
 * earlier ones have checked.
 */
#include "app/import/ImportCommand.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <regex>
#include <set>

#include "app/AssetsFolder.h"
#include "app/import/CsvTable.h"
#include "app/import/TableBuild.h"
#include "content/BuildChecker.h"
#include "content/ContentFile.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Json.h"
#include "engine/io/Paths.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// The largest table read, in bytes.
constexpr std::size_t maxTableBytes = 16u << 20;

struct Arguments {
    std::string table;
    std::string pictures;
    std::string out;
    std::string from;
};

// Reads name and value pairs in any order; a repeated option takes its last value, and the word
// after an option is its value even if it starts with "--". Error must be empty on entry, since
// the final check takes any text in it as a failure.
std::optional<Arguments> Parse(const std::vector<std::string>& args, std::string& error) {
    Arguments a;
    a.from = DefaultAssetsFolder();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        std::string* target = name == "--table"      ? &a.table
                              : name == "--pictures" ? &a.pictures
                              : name == "--out"      ? &a.out
                              : name == "--from"     ? &a.from
                                                     : nullptr;
        if (!target) {
            error = "unknown option " + name;
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = name + " needs a value";
            return std::nullopt;
        }
        *target = args[++i];
    }
    if (a.table.empty()) error = "--table FILE.csv|FILE.tsv is needed";
    else if (a.pictures.empty()) error = "--pictures DIR is needed";
    else if (a.out.empty()) error = "--out BUILD is needed";
    if (!error.empty()) return std::nullopt;
    return a;
}

// What the build the table starts from gives: its settings as written, its
// languages, and each language's interface texts, group icons and filler letters.
struct Source {
    engine::Json settings;
    std::vector<std::string> languages;
    // Holds just the languages whose content file could be read and parsed. ReadSource makes sure
    // the first of languages is among them; the others may be absent, so look them up with care.
    // The keys become the list of languages a table may use.
    std::map<std::string, content::LocalizationData> content;
    // The folders of its own categories, left behind.
    std::set<std::string> categoryFolders;
};

// Gives nothing, with a reason in error, unless the settings are a JSON object that names at least
// one usable language and the first such language has a readable content file.
std::optional<Source> ReadSource(const std::string& from, std::string& error) {
    Source source;
    std::string text;
    const std::string settingsFile = (fs::path(from) / "settings.json").string();
    if (!engine::AtomicFile::Read(settingsFile, text, &error, engine::FileLimits::settings)) return std::nullopt;
    engine::JsonError jsonError;
    std::optional<engine::Json> settings = engine::ParseJson(text, &jsonError);
    if (!settings || !settings->is_object()) {
        error = settings ? settingsFile + ": not a JSON object" : jsonError.Describe(settingsFile);
        return std::nullopt;
    }
    source.settings = std::move(*settings);
    const auto languages = source.settings.find("Languages");
    // A language becomes part of a file path below and in the new build, so names that are not
    // plain file names are passed over here.
    if (languages != source.settings.end() && languages->is_array())
        for (const auto& l : *languages)
            if (l.is_string() && engine::Paths::IsPlainName(l.get<std::string>())) source.languages.push_back(l);
    if (source.languages.empty()) {
        error = settingsFile + ": Languages names no language";
        return std::nullopt;
    }
    for (const auto& language : source.languages) {
        const std::string file = "StreamingAssets/" + language + ".json";
        // An unreadable language is skipped without a message: it stays out of content, and a
        // table column for it is then refused as having no interface texts. Only the first
        // language is required, which is checked after the loop.
        if (!engine::AtomicFile::Read((fs::path(from) / file).string(), text, nullptr, engine::FileLimits::content))
            continue;
        content::ContentReport report;
        if (std::optional<content::LocalizationData> data = content::ContentFile::Parse(text, file, report)) {
            // The folders are gathered over every language that was read, so a category that
            // appears in only one of them is still left behind.
            for (const auto& c : data->tasksData)
                if (engine::Paths::IsPlainName(c.name)) source.categoryFolders.insert(c.name);
            source.content.emplace(language, std::move(*data));
        }
    }
    if (!source.content.count(source.languages.front())) {
        error = (fs::path(from) / "StreamingAssets" / (source.languages.front() + ".json")).string() +
                ": cannot be read";
        return std::nullopt;
    }
    return source;
}

// A picture as it goes into the build: its bytes and the extension the game reads it by.
struct Picture {
    std::string bytes;
    std::string extension;
};

// PNG and JPEG are taken as they are; another format SDL_image reads becomes a PNG.
std::optional<Picture> ReadPicture(const fs::path& file, std::string& why) {
    std::error_code ec;
    // symlink_status does not follow links, so a link is refused here even when it points to a
    // picture.
    if (!fs::is_regular_file(fs::symlink_status(file, ec))) {
        why = "not a file";
        return std::nullopt;
    }
    Picture picture;
    if (!engine::AtomicFile::Read(file.string(), picture.bytes, &why, engine::FileLimits::picture)) return std::nullopt;
    const std::string_view head(picture.bytes.data(), std::min<size_t>(picture.bytes.size(), 8));
    // Finding the signature with rfind at position 0 is a "starts with" test. The format is judged
    // by the first bytes, so a PNG named photo.jpg is still written with the extension .png.
    const bool png = head.rfind("\x89PNG", 0) == 0;
    const bool jpeg = head.rfind("\xFF\xD8\xFF", 0) == 0;
    engine::Texture2D texture;
    if (png || jpeg) {
        // The picture is decoded only to prove that it can be; the texture is dropped and the
        // original bytes go into the build unchanged.
        if (!texture.LoadImage(picture.bytes, &why)) return std::nullopt;
        picture.extension = png ? ".png" : ".jpg";
        return picture;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(picture.bytes.data(), static_cast<int>(picture.bytes.size()));
    // The 1 makes SDL_image close rw whether or not loading works, so it must not be freed again.
    // The stream reads straight from picture.bytes, which therefore has to stay unchanged until
    // the load is done.
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!rgba) {
        why = "not a picture format the game or SDL_image reads";
        return std::nullopt;
    }
    const int w = rgba->w, h = rgba->h;
    // The side limit is tested before the pixel array is allocated, and rgba is freed on this way
    // out as well as on the normal one.
    if (w > PQ_MAX_PICTURE_SIDE || h > PQ_MAX_PICTURE_SIDE) {
        SDL_FreeSurface(rgba);
        why = std::to_string(w) + "x" + std::to_string(h) + ", larger than the " + std::to_string(PQ_MAX_PICTURE_SIDE) +
              " pixels a side the game shows";
        return std::nullopt;
    }
    std::vector<engine::Color32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        // Rows are found by pitch, not by w * 4, because SDL may pad the end of a row.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = row + static_cast<size_t>(x) * 4;
            // The rows are handed to Texture2D bottom first: with h = 3, the surface's top row y =
            // 0 goes to row 2 and y = 2 goes to row 0.
            pixels[static_cast<size_t>(h - 1 - y) * w + x] = {p[0], p[1], p[2], p[3]};
        }
    }
    SDL_FreeSurface(rgba);
    const std::vector<uint8_t> encoded = engine::Texture2D(w, h, std::move(pixels)).EncodeToPNG();
    picture.bytes.assign(reinterpret_cast<const char*>(encoded.data()), encoded.size());
    picture.extension = ".png";
    return picture;
}

// Copies the files of a folder, and of the folders in it, that are not links;
// skip says which entries directly inside it stay behind.
bool CopyTree(const fs::path& from, const fs::path& to, const std::set<std::string>& skip, std::string& error) {
    std::error_code ec;
    // A source without this folder is no error: nothing is copied and the result is true. The same
    // goes for a folder that is itself a link.
    if (!fs::is_directory(fs::symlink_status(from, ec))) return true;
    fs::create_directories(to, ec);
    for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path relative = it->path().lexically_relative(from);
        if (it.depth() == 0 && skip.count(relative.string())) {
            // Skipping the entry alone would still let the iterator walk into it, so the pending
            // descent is cancelled too. Skip names are compared only at depth 0; a deeper folder
            // of the same name is copied.
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        // A link has neither of the two types tested below, so it falls through and is not copied.
        // copy_file fails if the destination file exists, which is why the tree must go into a
        // fresh folder.
        const fs::file_status status = it->symlink_status(ec);
        if (fs::is_directory(status)) {
            fs::create_directories(to / relative, ec);
        } else if (fs::is_regular_file(status)) {
            fs::copy_file(it->path(), to / relative, ec);
        }
        // Leaves before the loop's increment, which would overwrite ec and lose the copy error.
        if (ec) break;
    }
    if (ec) error = "cannot copy " + from.string() + ": " + ec.message();
    return !ec;
}

// Makes the parent folders as needed. A failure to make them is not reported by itself; the result
// and error are those of the write.
bool WriteFile(const fs::path& file, std::string_view bytes, std::string& error) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    return engine::AtomicFile::Write(file.string(), bytes, &error);
}

// The build's content file of one language.
content::LocalizationData ContentOf(const TableBuild& build, const Source& source, const std::string& language) {
    // The language must be a key of source.content, or at() throws. That holds for build.languages
    // because TableBuild::Read accepts only the first language and those in the known list made
    // from these keys.
    const content::LocalizationData& own = source.content.at(language);
    content::LocalizationData data;
    data.gameItems = own.gameItems;
    data.randomLetters = own.randomLetters;
    std::map<std::string, size_t> groupIndex;
    for (size_t i = 0; i < build.categories.size(); ++i) {
        const TableBuild::Category& c = build.categories[i];
        content::TasksDictionary category;
        category.name = c.name;
        category.localizedName = c.title.at(language);
        category.gameType = c.mode;
        // Categories are numbered from 1 in the order the table first names them.
        category.orderNumber = static_cast<int32_t>(i) + 1;
        for (const auto& task : c.tasks) category.Levels.push_back(task.texts.at(language));
        data.tasksData.push_back(std::move(category));
        if (!build.groups) continue;
        const std::string& title = c.group.at(language);
        // The index stored for a new title is the size of subCategories before the group is added,
        // so it is the group's own position. Categories with the same title in this language share
        // a group, and groups keep the order of their first category.
        auto [at, isNew] = groupIndex.emplace(title, data.subCategories.size());
        if (isNew) {
            content::SubCategories group;
            // A group shows the icon of its first category.
            group.iconName = c.name + "/icon";
            group.localizedTitle = title;
            group.subcategories.clear();
            data.subCategories.push_back(std::move(group));
        }
        data.subCategories[at->second].subcategories.push_back(c.name);
    }
    return data;
}

// A line of the build check, said by the table's row and column where it is about a task.
std::string ByRow(const std::string& line, const TableBuild& build) {
    // For example, "StreamingAssets/german.json: animals, task 2: rightAnswer is empty" becomes
    // "row 14, answer:german: rightAnswer is empty" if the second task of animals stands on row 14
    // and german is not the first language. A line that fits neither pattern, or names an unknown
    // category or task, is returned as it came.
    static const std::regex task(R"(^StreamingAssets/([^/]+)\.json: (.+), task (\d+): (.*)$)");
    // The name part takes no comma, so a line about a task cannot match this pattern.
    static const std::regex category(R"(^StreamingAssets/([^/]+)\.json: ([^:,]+): (.*)$)");
    std::smatch m;
    auto find = [&](const std::string& name) -> const TableBuild::Category* {
        for (const auto& c : build.categories)
            if (c.name == name) return &c;
        return nullptr;
    };
    if (std::regex_match(line, m, task)) {
        const TableBuild::Category* c = find(m[2]);
        const size_t n = std::stoul(m[3]);
        if (!c || n == 0 || n > c->tasks.size()) return line;
        const std::string what = m[4];
        std::string field;
        // The first word found decides the column, so the order matters: a message with both
        // "rightAnswer" and "wrong" in it is put down to the answer column. With none of the
        // words, the row is given without a column.
        for (const auto& [word, column] : {std::pair{"rightAnswer", "answer"}, std::pair{"imageText", "riddle"},
                                           std::pair{"imageDescription", "description"}, std::pair{"wrong", "wrong"},
                                           std::pair{"picture", "picture"}})
            if (what.find(word) != std::string::npos) {
                field = column;
                break;
            }
        // There is one picture column for all languages, so its name never gets a language suffix.
        const std::string column = field.empty() ? "" : ", " + (field == "picture" ? field : build.Column(field, m[1]));
        return "row " + std::to_string(c->tasks[n - 1].row) + column + ": " + what;
    }
    if (std::regex_match(line, m, category))
        if (const TableBuild::Category* c = find(m[2]))
            return "row " + std::to_string(c->firstRow) + ", " + build.Column("category", m[1]) + ": " + std::string(m[3]);
    return line;
}

// Writes the build into folder; false with the problems.
bool WriteBuild(const Arguments& a, const TableBuild& build, Source& source, const fs::path& folder,
                std::vector<std::string>& problems) {
    std::string error;
    // Pictures first: each file of the pictures folder is read once.
    std::map<std::string, std::optional<Picture>> pictures;
    for (const auto& c : build.categories)
        for (const auto& task : c.tasks)
            for (const auto& name : task.pictures) {
                // The map remembers failures too, as an empty value, so an unreadable picture used
                // by several tasks is reported once, at the first row that names it.
                auto [at, isNew] = pictures.emplace(name, std::nullopt);
                std::string why;
                // Checked before the name is joined to a path, so that a value such as "../x.png"
                // does not lead out of the pictures folder.
                if (!engine::Paths::IsPlainName(name)) {
                    problems.push_back("row " + std::to_string(task.row) + ", picture: \"" + name +
                                       "\" is not a file name in " + a.pictures);
                    continue;
                }
                if (isNew) {
                    std::error_code ec;
                    // Tells a name that is not there from a file that cannot be used. The "not in
                    // " prefix set here is how the message below knows which of the two it has.
                    if (!fs::exists(fs::symlink_status(fs::path(a.pictures) / name, ec))) {
                        why = "not in " + a.pictures;
                    } else {
                        at->second = ReadPicture(fs::path(a.pictures) / name, why);
                    }
                    if (!at->second)
                        problems.push_back("row " + std::to_string(task.row) + ", picture: " + name + ": " +
                                           (why.rfind("not in ", 0) == 0 ? why : "cannot be read as a picture (" + why + ")"));
                }
            }
    // Nothing has been written up to this point, so all picture problems are reported together.
    // Past it, every entry in pictures holds a picture, which the dereference in the last loop
    // needs.
    if (!problems.empty()) return false;

    source.settings["Languages"] = build.languages;
    source.settings["enableSubcategories"] = build.groups;
    // Pictures the settings take from the source's own tasks are the new tasks' first ones, in turn.
    auto sprites = source.settings.find("listOfGameSprites");
    if (sprites != source.settings.end() && sprites->is_array()) {
        size_t next = 0;
        for (auto& sprite : *sprites) {
            if (!sprite.is_string() || build.categories.empty()) continue;
            const std::string path = sprite.get<std::string>();
            // The part before the first "/" is the category folder. With new categories animals
            // and food, three sprites from old categories become animals/1, food/1 and animals/1;
            // sprites from other folders stay as they are.
            if (source.categoryFolders.count(path.substr(0, path.find('/'))))
                sprite = build.categories[next++ % build.categories.size()].name + "/1";
        }
    }
    if (!WriteFile(folder / "settings.json", engine::DumpPretty(source.settings) + "\n", error) ||
        !CopyTree(fs::path(a.from) / "Resources", folder / "Resources", source.categoryFolders, error) ||
        !CopyTree(fs::path(a.from) / "fonts", folder / "fonts", {}, error)) {
        problems.push_back(error);
        return false;
    }
    for (const auto& language : build.languages)
        if (!WriteFile(folder / "StreamingAssets" / (language + ".json"),
                       content::ContentFile::Write(ContentOf(build, source, language)), error)) {
            problems.push_back(error);
            return false;
        }
    for (const auto& c : build.categories) {
        const fs::path dir = folder / "Resources" / c.name;
        for (size_t n = 0; n < c.tasks.size(); ++n) {
            const auto& names = c.tasks[n].pictures;
            for (size_t k = 0; k < names.size(); ++k) {
                const Picture& p = *pictures.at(names[k]);
                // Files are named by the task's place, counted from 1: the third task of a
                // four-picture category gives 3, 3_2, 3_3 and 3_4. The first picture of the first
                // task is also written as the category's icon, which ContentOf names for groups.
                const std::string base = std::to_string(n + 1) + (k == 0 ? "" : "_" + std::to_string(k + 1));
                if (!WriteFile(dir / (base + p.extension), p.bytes, error) ||
                    (n == 0 && k == 0 && !WriteFile(dir / ("icon" + p.extension), p.bytes, error))) {
                    problems.push_back(error);
                    return false;
                }
            }
        }
    }
    return true;
}

}  // namespace

int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string error;
    std::optional<Arguments> a = Parse(args, error);
    if (!a) {
        err << "picture-quiz import: " << error << "\n";
        return 2;
    }
    auto fail = [&](const std::string& what) {
        err << "picture-quiz import: " << what << "; nothing was written\n";
        return 1;
    };
    std::error_code ec;
    const fs::path target(a->out);
    // An empty folder is accepted as the target. A link is not, even one to an empty folder, since
    // its own status is the one looked at.
    if (fs::exists(fs::symlink_status(target, ec)) && !(fs::is_directory(fs::symlink_status(target, ec)) && fs::is_empty(target, ec)))
        return fail(a->out + " already exists; import writes a new build folder");
    if (!fs::is_directory(a->pictures, ec)) return fail(a->pictures + " is not a folder");
    std::string extension = fs::path(a->table).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    if (extension != ".csv" && extension != ".tsv") return fail(a->table + ": a table is a .csv or .tsv file");
    std::string bytes;
    if (!engine::AtomicFile::Read(a->table, bytes, &error, maxTableBytes)) return fail(error);
    // The separator follows from the extension alone: tabs for .tsv, commas for .csv.
    std::optional<CsvTable> table = CsvTable::Parse(bytes, extension == ".tsv" ? '\t' : ',', error);
    if (!table) return fail(a->table + ": " + error);
    std::optional<Source> source = ReadSource(a->from, error);
    if (!source) return fail(error);

    std::vector<std::string> known;
    for (const auto& [language, data] : source->content) known.push_back(language);
    std::vector<std::string> problems;
    const TableBuild build = TableBuild::Read(*table, source->languages.front(), known, problems);

    // The build is made beside its place and moved there only when it passes the check.
    const fs::path parent = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    // For --out builds/fruit and process 4242 this is builds/.fruit.import-4242. Being in the same
    // parent keeps it on the target's file system, which rename needs, and the process id keeps
    // two runs apart.
    const fs::path folder = parent / ("." + target.filename().string() + ".import-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left; the copying would stop at
    // files already there.
    fs::remove_all(folder, ec);
    content::CheckReport report;
    // The check runs only on a build that was written in full. If either earlier step has
    // problems, report stays empty and those problems are what gets printed.
    if (problems.empty() && WriteBuild(*a, build, *source, folder, problems)) {
        report = content::BuildChecker(folder.string()).Run();
        for (const auto& line : report.problems) problems.push_back(ByRow(line, build));
    }
    if (!problems.empty()) {
        fs::remove_all(folder, ec);
        for (const auto& line : problems) err << a->table << ": " << line << "\n";
        return fail(std::to_string(problems.size()) + " problem(s)");
    }
    // Warnings do not stop the import and are printed only when there are no problems.
    for (const auto& line : report.warnings) err << a->table << ": " << ByRow(line, build) << " (warning)\n";
    // Removes the empty folder accepted above. fs::remove does not delete a folder with something
    // in it, so if files have appeared there since, the rename fails and the new build is
    // discarded instead.
    if (fs::exists(target, ec)) fs::remove(target, ec);
    fs::rename(folder, target, ec);
    if (ec) {
        fs::remove_all(folder, ec);
        return fail("cannot move the build to " + a->out + ": " + ec.message());
    }
    size_t tasks = 0;
    for (const auto& c : build.categories) tasks += c.tasks.size();
    out << "import: " << a->out << ": " << build.categories.size() << " categories, " << tasks << " tasks, languages";
    for (size_t i = 0; i < build.languages.size(); ++i) out << (i ? ", " : " ") << build.languages[i];
    out << "\n";
    return 0;
}

}  // namespace app
