#include "model/ObjReader.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

#include "core/FatalError.h"
#include "core/FileManager.h"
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
        for (const std::string& known : keywords)
            if (known == keyword)
                return;
        keywords.push_back(keyword);
        std::cout << reader << "(): skipping the \"" << keyword << "\" statements of \"" << path << "\" (first at line "
                  << line.number << ")" << std::endl;
    }

private:
    const char* reader;
    const std::string& path;
    std::vector<std::string> keywords;
};

[[noreturn]] void failAt(const char* reader, const std::string& path, int lineNumber, const std::string& what)
{
    std::string message = std::string(reader) + "() failed: " + what + " in \"" + path + "\" at line " +
                           std::to_string(lineNumber);
    FATAL(message.c_str());
}

// Splits the whole file into lines; a line too long for the line buffer is fatal, and so
// is a failed read (a folder of that name, a disk error), which would otherwise give an
// empty or cut model without a word.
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
        if (line.text.size() > ObjReader::maxLineLength)
            failAt(reader, path, line.number, "line longer than " + std::to_string(ObjReader::maxLineLength) +
                                                  " characters");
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
            lines.push_back(line);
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
    OBJ_QUIET,
    OBJ_UNUSED
};

// "s" (smoothing groups) and "o" (object names) are in nearly every exported file and
// are ignored without a word, as comments are.
ObjStatement objStatement(const std::string& keyword)
{
    static const struct {
        const char* keyword;
        ObjStatement statement;
    } table[] = {
        {"v", OBJ_VERTEX},      {"vn", OBJ_NORMAL},     {"vt", OBJ_TEXCOORD}, {"f", OBJ_FACE},  {"g", OBJ_GROUP},
        {"mtllib", OBJ_MTLLIB}, {"usemtl", OBJ_USEMTL}, {"s", OBJ_QUIET},     {"o", OBJ_QUIET},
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

// --- the two passes ------------------------------------------------------------------

Counts firstPass(ObjMesh& mesh, const std::vector<Line>& lines)
{
    Counts counts;
    SkippedStatements skipped("glmReadOBJ", mesh.pathname);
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
        case OBJ_GROUP:
            mesh.addGroup(line.argument());
            break;
        case OBJ_MTLLIB:
            if (line.words.size() < 2)
                failAt("glmReadOBJ", mesh.pathname, line.number, "material library without a name");
            for (const std::string& name : libraryNames(line.argument())) {
                mesh.mtllibname = name;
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
    ObjGroup* group = mesh.findGroup("default");
    int material = 0;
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
            for (size_t i = 2; i < corners.size(); i++) {
                const Corner* fan[3] = {&corners[0], &corners[i - 1], &corners[i]};
                ObjTriangle triangle;
                for (int k = 0; k < 3; k++) {
                    triangle.vindices[k] = (int)fan[k]->vertex;
                    triangle.nindices[k] = (int)fan[k]->normal;
                    triangle.tindices[k] = (int)fan[k]->texture;
                }
                group->triangles.push_back((int)mesh.triangles.size());
                mesh.triangles.push_back(triangle);
            }
            break;
        }
        case OBJ_GROUP:
            group = mesh.findGroup(line.argument());
            group->material = material;
            break;
        case OBJ_USEMTL:
            if (line.words.size() < 2)
                failAt("glmReadOBJ", mesh.pathname, line.number, "usemtl without a name");
            material = mesh.findMaterial(line.name());
            group->material = material;
            break;
        default:
            break;
        }
    }
}

}  // namespace

std::unique_ptr<ObjMesh> ObjReader::readObj(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "rb");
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
    FILE* file = std::fopen(path.c_str(), "rb");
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
            material.textureScale = argument.scale;
            material.textureOffset = argument.offset;
        } else {
            // Other maps (bump, specular, opacity ...), "Ni", "d", "illum" ... are not used.
            skipped.skip(line);
        }
    }
}
