/*
 * Builds a SQLite database from a schema and the tab-separated text files it names. BuildDatabase
 * creates the tables and their indexes in a temporary file, has LoadTable fill them one after
 * another inside a single transaction, and renames the result to the output path. Connection owns
 * the database handle and the one prepared insert that LoadTable binds and steps row by row.
 * Errors travel as exceptions up to BuildDatabase, which removes the temporary file and throws
 * them on, so an output from an earlier run survives a failed build.
 */
#include "dbbuilder.h"

#include "dbschema.h"

#include "foundation/arcmsec.h"
#include "foundation/dblatlong.h"
#include "foundation/latlong.h"
#include "foundation/meshcode.h"
#include "platform/dao/daodatabase.h"
#include "platform/dao/jetsql.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <unistd.h>

namespace {

using platform::dao::FoldIdentifier;

// An embedded quote is doubled, as SQL identifiers need: a"b becomes "a""b".
std::string Quoted(const std::string& name)
{
    std::string quoted = "\"";
    for (char ch : name)
        quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return quoted + "\"";
}

// Empty fields are kept, so a line with n tabs always gives n + 1 fields: "a", tab, tab, "b" gives
// a, an empty field and b. An empty line gives one empty field.
std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

// One SQLite connection with the calls the builder makes, each checked.
class Connection {
public:
    explicit Connection(const std::string& path)
    {
        if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            // SQLite hands back a handle even when opening fails. The destructor does not run
            // after a throw from here, so the handle is closed at once, after its message has been
            // copied.
            const std::string error = sqlite3_errmsg(m_db);
            sqlite3_close(m_db);
            throw std::runtime_error("cannot create " + path + ": " + error);
        }
    }
    ~Connection()
    {
        // The statement goes first, because sqlite3_close refuses to close a connection that still
        // has one. Finalizing a null statement does nothing.
        sqlite3_finalize(m_insert);
        sqlite3_close(m_db);
    }
    void Execute(const std::string& sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error ? error : "";
            sqlite3_free(error);
            throw std::runtime_error(message + " in " + sql);
        }
    }
    // Replaces the statement before it, so a pointer taken from Insert is dead after the next
    // call.
    void PrepareInsert(const std::string& sql)
    {
        sqlite3_finalize(m_insert);
        m_insert = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &m_insert, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(m_db)) + " in " + sql);
    }
    sqlite3_stmt* Insert() const { return m_insert; }
    void Step()
    {
        const int result = sqlite3_step(m_insert);
        // The statement is reset whether or not the step succeeded, ready for the next row.
        // Clearing the bindings matters because LoadTable leaves the parameters of empty cells
        // unbound: they must go in as NULL and not as the previous row's value.
        sqlite3_reset(m_insert);
        sqlite3_clear_bindings(m_insert);
        if (result != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(m_db));
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_insert = nullptr;
};

// The whole text must be one finite number: "35.5N", " 35.5" and "nan" all give nothing. The range
// is not checked here.
std::optional<double> ParseDegrees(const std::string& text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

void LoadTable(Connection& db, const SchemaTable& table, const std::filesystem::path& folder)
{
    const std::string path = (folder / table.source).string();
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::string line;
    int number = 1;
    const auto fault = [&](const std::string& what) {
        return std::runtime_error(path + ":" + std::to_string(number) + ": " + what);
    };
    if (!std::getline(in, line))
        throw fault("no header");
    // Where each field of the table is in a line; none for a mesh code.
    const std::vector<std::string> header = SplitFields(line);
    std::vector<std::optional<size_t>> columns;
    for (const SchemaField& field : table.fields) {
        // Names are compared folded, so the file's columns may stand in another order than the
        // schema's. If a name occurs twice in the header, the last one counts.
        std::optional<size_t> column;
        for (size_t i = 0; i < header.size(); ++i)
            if (FoldIdentifier(header[i]) == FoldIdentifier(field.name))
                column = i;
        if (!column && field.type != FieldType::mesh)
            throw fault("no field " + field.name);
        columns.push_back(column);
    }
    // No column names are given, so the values must follow the order in which BuildDatabase
    // declared the fields. Three fields give VALUES (?,?,?).
    std::string insert = "INSERT INTO " + Quoted(FoldIdentifier(table.name)) + " VALUES (";
    for (size_t i = 0; i < table.fields.size(); ++i)
        insert += i ? ",?" : "?";
    db.PrepareInsert(insert + ")");
    sqlite3_stmt* statement = db.Insert();

    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::vector<std::string> cells = SplitFields(line);
        // Columns the schema does not know are still counted here. A blank line has one field, so
        // it is refused unless the header has just one as well.
        if (cells.size() != header.size())
            throw fault("expected " + std::to_string(header.size()) + " fields");
        // The position is worked out before binding, because the two coordinates are encoded
        // together and a mesh code needs both, wherever their fields stand in the table.
        std::optional<double> latitude, longitude;
        for (size_t i = 0; i < table.fields.size(); ++i)
            if (columns[i] && !cells[*columns[i]].empty()) {
                if (table.fields[i].type == FieldType::latitude)
                    latitude = ParseDegrees(cells[*columns[i]]);
                if (table.fields[i].type == FieldType::longitude)
                    longitude = ParseDegrees(cells[*columns[i]]);
            }
        std::optional<std::pair<DWORD, DWORD>> stored;
        if (latitude && longitude) {
            DWORD a = 0, b = 0;
            if (!EncodeDbLatLong(static_cast<DWORD>(DegreesToMsec(*latitude)), static_cast<DWORD>(DegreesToMsec(*longitude)),
                                 a, b))
                throw fault("a position that cannot be stored");
            stored = {a, b};
        }
        for (size_t i = 0; i < table.fields.size(); ++i) {
            const int parameter = static_cast<int>(i + 1);
            const SchemaField& field = table.fields[i];
            const std::string cell = columns[i] ? cells[*columns[i]] : std::string();
            switch (field.type) {
            case FieldType::text:
                // The cell ends with this turn of the loop, before Step runs, so SQLite must take
                // its own copy.
                if (!cell.empty())
                    sqlite3_bind_text(statement, parameter, cell.data(), static_cast<int>(cell.size()), SQLITE_TRANSIENT);
                break;
            case FieldType::integer:
            case FieldType::boolean:
                if (!cell.empty()) {
                    long long value = 0;
                    const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
                    // Trailing characters are refused as well as values out of range: "12a" and
                    // "2147483648" both fail.
                    if (error != std::errc() || end != cell.data() + cell.size() || value < INT32_MIN || value > INT32_MAX)
                        throw fault(field.name + " is not a whole number of 32 signed bits: " + cell);
                    if (field.type == FieldType::boolean && value != 0 && value != 1)
                        throw fault(field.name + " is neither 0 nor 1: " + cell);
                    sqlite3_bind_int64(statement, parameter, value);
                }
                break;
            case FieldType::latitude:
            case FieldType::longitude:
                // Catches a coordinate without its partner and one that ParseDegrees could not
                // read. When both cells are empty, the coordinates and the mesh code stay NULL.
                if (!cell.empty() && !stored)
                    throw fault("a position needs a latitude and a longitude in degrees");
                if (stored)
                    sqlite3_bind_int64(statement, parameter,
                                       static_cast<LONG>(field.type == FieldType::latitude ? stored->first : stored->second));
                break;
            // The code is computed from the position; a column of that name in the file is not
            // used.
            case FieldType::mesh:
                // Mesh codes of the northern hemisphere have their top bit
                // set: they are kept unsigned and compared as such.
                if (stored)
                    sqlite3_bind_int64(statement, parameter, MeshCodeOf(CLatLong(*latitude, *longitude)));
                break;
            }
        }
        // SQLite's own message, such as that of a broken unique index, gains the file and line
        // here.
        try {
            db.Step();
        } catch (const std::runtime_error& e) {
            throw fault(e.what());
        }
    }
}

} // namespace

void BuildDatabase(const std::string& schemaPath, const std::string& outputPath)
{
    const DbSchema schema = ReadDbSchema(schemaPath);
    // The source files of the tables are looked up beside the schema, not in the working
    // directory.
    const std::filesystem::path folder = std::filesystem::path(schemaPath).parent_path();
    const std::filesystem::path output(outputPath);
    std::filesystem::create_directories(output.parent_path());
    // The temporary file lies in the output's own folder, so the rename stays within one file
    // system. The process number keeps builds running at the same time apart.
    const std::filesystem::path temporary = output.string() + ".tmp" + std::to_string(::getpid());
    // A leftover of the same name would be opened as an existing database, and creating its tables
    // would fail.
    std::filesystem::remove(temporary);
    try {
        {
            // The inner block closes the connection before the file is renamed.
            Connection db(temporary.string());
            // Journal and syncing can be off because a failed build is thrown away whole, never
            // rolled back. The journal mode has to be set before BEGIN, as it cannot change within
            // a transaction.
            db.Execute("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN");
            db.Execute(std::string("CREATE TABLE ") + platform::dao::kPasswordTable + " (password TEXT)");
            if (!schema.password.empty())
                db.Execute(std::string("INSERT INTO ") + platform::dao::kPasswordTable + " VALUES ('" +
                           schema.password + "')");
            for (const SchemaTable& table : schema.tables) {
                std::string create = "CREATE TABLE " + Quoted(FoldIdentifier(table.name)) + " (";
                for (size_t i = 0; i < table.fields.size(); ++i) {
                    // Coordinates and mesh codes are declared INTEGER like plain numbers. BOOLEAN
                    // has numeric affinity in SQLite, so 0 and 1 are still stored as integers.
                    const FieldType type = table.fields[i].type;
                    create += (i ? ", " : "") + Quoted(FoldIdentifier(table.fields[i].name)) +
                              (type == FieldType::text ? " TEXT" : type == FieldType::boolean ? " BOOLEAN" : " INTEGER");
                }
                db.Execute(create + ")");
                // Indexes first, so that a duplicate key names its line.
                for (const SchemaIndex& index : table.indexes) {
                    std::string fields;
                    for (const std::string& field : index.fields)
                        fields += (fields.empty() ? "" : ", ") + Quoted(FoldIdentifier(field));
                    // Index names share one namespace across a SQLite database, so the stored name
                    // is made from the table's name as well as the index's. A unique index still
                    // admits several rows whose key is NULL, that is, whose key cell was empty.
                    db.Execute(std::string("CREATE ") + (index.unique ? "UNIQUE " : "") + "INDEX " +
                               Quoted(platform::dao::IndexStorageName(FoldIdentifier(table.name),
                                                                      FoldIdentifier(index.name))) +
                               " ON " + Quoted(FoldIdentifier(table.name)) + " (" + fields + ")");
                }
                LoadTable(db, table, folder);
            }
            db.Execute("COMMIT");
        }
        std::filesystem::rename(temporary, output);
    } catch (...) {
        // The removal reports into an error code, so its own failure cannot replace the exception
        // being passed on.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw;
    }
}
