#include "model/ObjReader.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "core/FatalError.h"
#include "core/FileManager.h"
#include "core/GameFiles.h"
#include "model/TextureMapArgument.h"

namespace {

// One line of a file, split into whitespace-separated words.
struct Line {
    int number;            // from 1
    std::string text;      // without its line end
    std::vector<std::string> words;
    size_t keywordEnd = 0;  // where the text after the first word begins

    // The text after the keyword, blanks included.
    std::string rest() const { return text.substr(keywordEnd); }
    // The text after the keyword without its leading blanks (a group's name).
    std::string argument() const
    {
        size_t begin = text.find_first_not_of(" \t\r\v\f", keywordEnd);
        return begin == std::string::npos ? "" : text.substr(begin);
    }
    // The text after the keyword without the blanks around it: a name that may hold blanks.
    std::string name() const
    {
        std::string all = argument();
        return all.substr(0, all.find_last_not_of(" \t\r\v\f") + 1);
    }
};

// Statements the engine does not use are skipped with one log line per keyword and file.
class SkippedStatements {
public:
    SkippedStatements(const char* parReader, const std::string& parPath) : reader(parReader), path(parPath) {}
    void skip(const Line& line)
    {
        const std::string& keyword = line.words[0];
        if (!keywords.insert(keyword).second)
            return;
        std::cout << reader << "(): skipping the \"" << keyword << "\" statements of \"" << path << "\" (first at line "
                  << line.number << ")" << std::endl;
    }

private:
    const char* reader;
    const std::string& path;
    std::set<std::string> keywords;
};

[[noreturn]] void failAt(const char* reader, const std::string& path, int lineNumber, const std::string& what)
{
    std::string message = std::string(reader) + "() failed: " + what + " in \"" + path + "\" at line " +
                           std::to_string(lineNumber);
    FATAL(message.c_str());
}

// Splits the whole file into lines of any length. A failed read (a folder of that name, a
// disk error) is fatal: it would otherwise give an empty or cut model without a word.
std::vector<Line> splitLines(FILE* file, const char* reader, const std::string& path)
{
    std::string content;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        content.append(chunk, got);
    bool readFailed = std::ferror(file) != 0;
    int readError = errno;
    std::fclose(file);
    if (readFailed) {
        std::string message = std::string(reader) + "() failed: can't read \"" + path + "\": " + std::strerror(readError);
        FATAL(message.c_str());
    }

    std::vector<Line> lines;
    size_t begin = 0;
    int number = 1;
    while (begin < content.size()) {
        size_t end = content.find('\n', begin);
        if (end == std::string::npos)
            end = content.size();
        Line line;
        line.number = number++;
        line.text = content.substr(begin, end - begin);
        if (!line.text.empty() && line.text.back() == '\r')
            line.text.pop_back();
        const char* blanks = " \t\r\v\f";
        size_t pos = line.text.find_first_not_of(blanks);
        while (pos != std::string::npos) {
            size_t wordEnd = line.text.find_first_of(blanks, pos);
            if (wordEnd == std::string::npos)
                wordEnd = line.text.size();
            line.words.push_back(line.text.substr(pos, wordEnd - pos));
            if (line.words.size() == 1)
                line.keywordEnd = wordEnd;
            pos = line.text.find_first_not_of(blanks, wordEnd);
        }
        begin = end + 1;
        if (!line.words.empty())
            lines.push_back(std::move(line));
    }
    return lines;
}

// Reads count floats from the words after the keyword.
void readFloats(const Line& line, int count, float* values, const char* reader, const std::string& path)
{
    if ((int)line.words.size() < count + 1)
        failAt(reader, path, line.number, "missing number after \"" + line.words[0] + "\"");
    for (int i = 0; i < count; i++) {
        const char* text = line.words[i + 1].c_str();
        char* end = nullptr;
        values[i] = std::strtof(text, &end);
        if (end == text || *end != '\0')
            failAt(reader, path, line.number, "bad number \"" + line.words[i + 1] + "\"");
    }
}

// --- faces -------------------------------------------------------------------------

enum FaceForm { FACE_VERTEX_NORMAL, FACE_VERTEX_TEXTURE_NORMAL, FACE_VERTEX_TEXTURE, FACE_VERTEX };

struct Corner {
    long vertex = 0, texture = 0, normal = 0;
};

// Reads an integer at text and advances past it. A number too large for any index
// reads as the nearest long, which the index check then refuses.
bool readIndex(const char*& text, long& value)
{
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    if (end == text)
        return false;
    text = end;
    return true;
}

bool readSlash(const char*& text)
{
    if (*text != '/')
        return false;
    text++;
    return true;
}

bool parseCorner(const std::string& word, FaceForm form, Corner& corner)
{
    const char* text = word.c_str();
    bool ok = readIndex(text, corner.vertex);
    switch (form) {
    case FACE_VERTEX_NORMAL:
        ok = ok && readSlash(text) && readSlash(text) && readIndex(text, corner.normal);
        break;
    case FACE_VERTEX_TEXTURE_NORMAL:
        ok = ok && readSlash(text) && readIndex(text, corner.texture) && readSlash(text) &&
             readIndex(text, corner.normal);
        break;
    case FACE_VERTEX_TEXTURE:
        ok = ok && readSlash(text) && readIndex(text, corner.texture);
        break;
    case FACE_VERTEX:
        break;
    }
    return ok && *text == '\0';
}

// The corners of a face line. The first word decides the form; the face goes on while
// further words have the same form.
std::vector<Corner> parseFace(const Line& line, const std::string& path, FaceForm& form)
{
    std::vector<Corner> corners;
    if (line.words.size() < 2)
        failAt("glmReadOBJ", path, line.number, "face without vertices");
    const std::string& first = line.words[1];
    form = FACE_VERTEX;
    Corner corner;
    if (first.find("//") != std::string::npos)
        form = FACE_VERTEX_NORMAL;
    else if (parseCorner(first, FACE_VERTEX_TEXTURE_NORMAL, corner))
        form = FACE_VERTEX_TEXTURE_NORMAL;
    else if (parseCorner(first, FACE_VERTEX_TEXTURE, corner))
        form = FACE_VERTEX_TEXTURE;
    for (size_t i = 1; i < line.words.size(); i++) {
        if (!parseCorner(line.words[i], form, corner)) {
            if (i == 1)
                failAt("glmReadOBJ", path, line.number, "bad face vertex \"" + first + "\"");
            break;
        }
        corners.push_back(corner);
    }
    if (corners.size() < 3)
        failAt("glmReadOBJ", path, line.number, "face with fewer than three vertices");
    return corners;
}

// Resolves a negative index (counted back from the last element read before the face) and
// checks that the index names an element of the file.
void checkIndex(long& index, size_t count, size_t nbReadBefore, const char* what, const Line& line,
                const std::string& path)
{
    const std::string written = std::string(what) + " index " + std::to_string(index);
    if (index < 0) {
        long long resolved = (long long)nbReadBefore + index + 1;
        if (resolved < 1)
            failAt("glmReadOBJ", path, line.number,
                   written + " out of range (" + std::to_string(nbReadBefore) + " read before the face)");
        index = (long)resolved;
    }
    if (index < 1 || (size_t)index > count)
        failAt("glmReadOBJ", path, line.number, written + " out of range (the file has " + std::to_string(count) + ")");
}

struct Counts {
    size_t vertices = 0, normals = 0, texcoords = 0;
};

// --- statements ----------------------------------------------------------------------

enum ObjStatement {
    OBJ_VERTEX,
    OBJ_NORMAL,
    OBJ_TEXCOORD,
    OBJ_FACE,
    OBJ_GROUP,
    OBJ_MTLLIB,
    OBJ_USEMTL,
    OBJ_SMOOTHING,
    OBJ_QUIET,
    OBJ_UNUSED
};

// "o" (object names) is in nearly every exported file and is ignored without a word, as
// comments are.
ObjStatement objStatement(const std::string& keyword)
{
    static const struct {
        const char* keyword;
        ObjStatement statement;
    } table[] = {
        {"v", OBJ_VERTEX},      {"vn", OBJ_NORMAL},     {"vt", OBJ_TEXCOORD}, {"f", OBJ_FACE},  {"g", OBJ_GROUP},
        {"mtllib", OBJ_MTLLIB}, {"usemtl", OBJ_USEMTL}, {"s", OBJ_SMOOTHING}, {"o", OBJ_QUIET},
    };
    if (keyword[0] == '#')
        return OBJ_QUIET;
    for (const auto& entry : table)
        if (keyword == entry.keyword)
            return entry.statement;
    return OBJ_UNUSED;
}

bool endsWithMtl(const std::string& word)
{
    if (word.size() < 4)
        return false;
    std::string end = word.substr(word.size() - 4);
    for (char& c : end)
        c = (char)std::tolower((unsigned char)c);
    return end == ".mtl";
}

// The library names of an "mtllib" line: a name ends with the word that ends in ".mtl", so
// "a.mtl b.mtl" names two libraries and "my lib.mtl" one; words after the last such word
// make one more name.
std::vector<std::string> libraryNames(const std::string& argument)
{
    std::vector<std::string> names;
    const char* blanks = " \t\r\v\f";
    size_t nameStart = std::string::npos;
    size_t pos = argument.find_first_not_of(blanks);
    while (pos != std::string::npos) {
        size_t end = argument.find_first_of(blanks, pos);
        if (end == std::string::npos)
            end = argument.size();
        if (nameStart == std::string::npos)
            nameStart = pos;
        if (endsWithMtl(argument.substr(pos, end - pos)) || end == argument.size() ||
            argument.find_first_not_of(blanks, end) == std::string::npos) {
            names.push_back(argument.substr(nameStart, end - nameStart));
            nameStart = std::string::npos;
        }
        pos = argument.find_first_not_of(blanks, end);
    }
    return names;
}

// The smoothing group an "s" line sets: "off" or 0 for flat faces, a group number above 0.
int smoothingGroup(const Line& line, const std::string& path)
{
    if (line.words.size() < 2)
        failAt("glmReadOBJ", path, line.number, "missing number after \"s\"");
    const std::string& word = line.words[1];
    if (word == "off")
        return 0;
    char* end = nullptr;
    long value = std::strtol(word.c_str(), &end, 10);
    if (end == word.c_str() || *end != '\0' || value < 0 || value > INT_MAX)
        failAt("glmReadOBJ", path, line.number, "bad smoothing group \"" + word + "\"");
    return (int)value;
}

// The groups faces go into. A face keeps the material that was current when it was read,
// so each pair of group name and material has a group of its own: "usemtl" lines between
// faces without "g" lines give several groups of one name. The "default" group, created
// first, takes the first faces read without a group name, whatever their material.
class FaceGroups {
public:
    explicit FaceGroups(ObjMesh& parMesh) : mesh(parMesh), unusedDefault(parMesh.findGroup("default")) {}

    ObjGroup& groupFor(const std::string& name, int material)
    {
        const std::pair<std::string, int> key(name, material);
        auto found = groups.find(key);
        if (found != groups.end())
            return *found->second;
        ObjGroup* group = nullptr;
        if (unusedDefault != nullptr && name == unusedDefault->name) {
            group = unusedDefault;
            unusedDefault = nullptr;
        } else {
            group = &mesh.groups.emplace_front();
            group->name = name;
        }
        group->material = material;
        groups.emplace(key, group);
        return *group;
    }

private:
    ObjMesh& mesh;
    ObjGroup* unusedDefault;
    std::map<std::pair<std::string, int>, ObjGroup*> groups;
};

// Material indices by name, the first material of a name winning; an unknown name is
// reported and gives material 0.
class MaterialNames {
public:
    explicit MaterialNames(const ObjMesh& mesh)
    {
        for (size_t i = 0; i < mesh.materials.size(); i++)
            indices.emplace(mesh.materials[i].name, (int)i);
    }
    int find(const std::string& name) const
    {
        auto found = indices.find(name);
        return found != indices.end() ? found->second : ObjMesh::unknownMaterial(name);
    }

private:
    std::unordered_map<std::string, int> indices;
};

// --- the two passes ------------------------------------------------------------------

Counts firstPass(ObjMesh& mesh, const std::vector<Line>& lines)
{
    Counts counts;
    SkippedStatements skipped("glmReadOBJ", mesh.pathname);
    std::set<std::string> libraries;
    for (const Line& line : lines) {
        switch (objStatement(line.words[0])) {
        case OBJ_VERTEX:
            counts.vertices++;
            break;
        case OBJ_NORMAL:
            counts.normals++;
            break;
        case OBJ_TEXCOORD:
            counts.texcoords++;
            break;
        case OBJ_MTLLIB:
            if (line.words.size() < 2)
                failAt("glmReadOBJ", mesh.pathname, line.number, "material library without a name");
            for (const std::string& name : libraryNames(line.argument())) {
                mesh.mtllibname = name;
                // A library named again adds nothing: the first material of a name wins.
                if (libraries.insert(name).second)
                    ObjReader::readMtl(mesh, name);
            }
            break;
        case OBJ_UNUSED:
            skipped.skip(line);
            break;
        default:
            break;
        }
    }
    return counts;
}

void secondPass(ObjMesh& mesh, const std::vector<Line>& lines, const Counts& counts)
{
    mesh.vertices.reserve(counts.vertices);
    mesh.normals.reserve(counts.normals);
    mesh.texcoords.reserve(counts.texcoords);
    FaceGroups groups(mesh);
    const MaterialNames materials(mesh);
    std::string groupName = "default";
    int material = 0;
    int smoothing = ObjTriangle::smoothingByAngle;
    ObjGroup* group = nullptr;  // found again at the next face after "g" or "usemtl"
    float values[3];
    for (const Line& line : lines) {
        switch (objStatement(line.words[0])) {
        case OBJ_VERTEX:
            readFloats(line, 3, values, "glmReadOBJ", mesh.pathname);
            mesh.vertices.push_back(Float3(values[0], values[1], values[2]));
            break;
        case OBJ_NORMAL:
            readFloats(line, 3, values, "glmReadOBJ", mesh.pathname);
            mesh.normals.push_back(Float3(values[0], values[1], values[2]));
            break;
        case OBJ_TEXCOORD:
            readFloats(line, 2, values, "glmReadOBJ", mesh.pathname);
            mesh.texcoords.push_back(Float2(values[0], 1.f - values[1]));
            break;
        case OBJ_FACE: {
            FaceForm form;
            std::vector<Corner> corners = parseFace(line, mesh.pathname, form);
            const bool withNormals = form == FACE_VERTEX_NORMAL || form == FACE_VERTEX_TEXTURE_NORMAL;
            const bool withTexture = form == FACE_VERTEX_TEXTURE || form == FACE_VERTEX_TEXTURE_NORMAL;
            for (Corner& corner : corners) {
                checkIndex(corner.vertex, counts.vertices, mesh.vertices.size(), "vertex", line, mesh.pathname);
                if (withNormals)
                    checkIndex(corner.normal, counts.normals, mesh.normals.size(), "normal", line, mesh.pathname);
                if (withTexture)
                    checkIndex(corner.texture, counts.texcoords, mesh.texcoords.size(), "texture coordinate", line,
                               mesh.pathname);
            }
            if (group == nullptr)
                group = &groups.groupFor(groupName, material);
            for (size_t i = 2; i < corners.size(); i++) {
                const Corner* fan[3] = {&corners[0], &corners[i - 1], &corners[i]};
                ObjTriangle triangle;
                for (int k = 0; k < 3; k++) {
                    triangle.vindices[k] = (int)fan[k]->vertex;
                    triangle.nindices[k] = (int)fan[k]->normal;
                    triangle.tindices[k] = (int)fan[k]->texture;
                }
                triangle.smoothingGroup = smoothing;
                group->triangles.push_back((int)mesh.triangles.size());
                mesh.triangles.push_back(triangle);
            }
            break;
        }
        case OBJ_GROUP:
            groupName = line.argument();
            group = nullptr;
            break;
        case OBJ_USEMTL:
            if (line.words.size() < 2)
                failAt("glmReadOBJ", mesh.pathname, line.number, "usemtl without a name");
            material = materials.find(line.name());
            group = nullptr;
            break;
        case OBJ_SMOOTHING:
            smoothing = smoothingGroup(line, mesh.pathname);
            break;
        default:
            break;
        }
    }
    mesh.nbFileNormals = mesh.normals.size();
}

}  // namespace

std::unique_ptr<ObjMesh> ObjReader::readObj(const std::string& path)
{
    FILE* file = GameFiles::state().openRead(path);
    ASSERT(file, ("glmReadOBJ() failed: can't open data file:" + path).c_str());
    std::vector<Line> lines = splitLines(file, "glmReadOBJ", path);

    // Owned here until it is whole: a report raised while reading frees it (fuzzing
    // builds go on after a report).
    auto mesh = std::make_unique<ObjMesh>();
    mesh->pathname = path;
    mesh->addGroup("default");
    Counts counts = firstPass(*mesh, lines);
    secondPass(*mesh, lines, counts);
    return mesh;
}

void ObjReader::readMtl(ObjMesh& mesh, const std::string& name)
{
    size_t slash = mesh.pathname.rfind('/');
    std::string path = (slash == std::string::npos ? "" : mesh.pathname.substr(0, slash + 1)) + name;
    FILE* file = GameFiles::state().openRead(path);
    ASSERT(file, ("glmReadMTL() failed: can't open material file \"" + path + "\".").c_str());
    std::vector<Line> lines = splitLines(file, "glmReadMTL", path);

    // The materials of every library of the model follow "default", material 0.
    if (mesh.materials.empty()) {
        mesh.materials.emplace_back();
        mesh.materials[0].name = "default";
    }
    size_t current = mesh.materials.size() - 1;
    size_t count = mesh.materials.size();
    for (const Line& line : lines)
        if (line.words[0] == "newmtl")
            count++;
    mesh.materials.resize(count);
    std::vector<int> mapLines(count, 0);  // the line that named each material's picture

    const std::string textureFolder = FileManager::getDirectory(mesh.pathname);
    SkippedStatements skipped("glmReadMTL", path);
    float values[3];
    for (const Line& line : lines) {
        const std::string& keyword = line.words[0];
        ObjMaterial& material = mesh.materials[current];
        if (keyword[0] == '#') {
            continue;
        } else if (keyword == "newmtl") {
            if (line.words.size() < 2)
                failAt("glmReadMTL", path, line.number, "material without a name");
            mesh.materials[++current].name = line.name();
        } else if (keyword == "Ka" || keyword == "Kd" || keyword == "Ks") {
            readFloats(line, 3, values, "glmReadMTL", path);
            float* target = keyword == "Ka" ? material.ambient : keyword == "Kd" ? material.diffuse : material.specular;
            for (int i = 0; i < 3; i++)
                target[i] = values[i];
        } else if (keyword == "Ns") {
            readFloats(line, 1, values, "glmReadMTL", path);
            material.shininess = values[0] / 1000.f * 128.f;
        } else if (keyword == "map_Kd" || keyword == "map_Ka") {
            // Only the colour maps give the texture; a "map_Ka" line wins over "map_Kd".
            if (keyword == "map_Ka")
                material.hasAmbientMap = true;
            else if (material.hasAmbientMap)
                continue;
            TextureMapArgument argument(line.rest());
            if (argument.fileName.empty())
                failAt("glmReadMTL", path, line.number, "\"" + keyword + "\" without a file name");
            material.textureFile = textureFolder + argument.fileName;
            mapLines[current] = line.number;
            material.textureScale = argument.scale;
            material.textureOffset = argument.offset;
        } else {
            // Other maps (bump, specular, opacity ...), "Ni", "d", "illum" ... are not used.
            skipped.skip(line);
        }
    }
    // A missing picture is reported here, where the library and its line are known.
    for (size_t i = 0; i < count; i++)
        if (mapLines[i] != 0 && !FileManager::fileExists(mesh.materials[i].textureFile))
            failAt("glmReadMTL", path, mapLines[i], "can't open picture \"" + mesh.materials[i].textureFile + "\"");
}
