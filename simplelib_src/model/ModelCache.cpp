/*
 * Loads each model file once into a process-wide list of entries and turns its mesh into display
 * lists. getModel reuses the entry of the same name, or loads the mesh (glTF or OBJ, chosen by the
 * file name), attaches its textures, scales it, computes its normals and welds it. It then
 * compiles one list of the non-blended groups and, when some group blends, a second list of the
 * blended ones, and records the vertex bounds. releaseModel counts uses down and, at zero, deletes
 * the lists, textures and mesh but leaves the emptied entry in place, so other indices stay valid.
 * A current GL context is needed for loading and for unloading.
 */
#include "model/ModelCache.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "core/FatalError.h"
#include "gl/BlendQueue.h"
#include "gl/GLManager.h"
#include "image/Image.h"
#include "image/Sprite.h"
#include "image/SpriteManager.h"
#include "model/GltfReader.h"
#include "model/ModelTexture.h"
#include "model/ObjReader.h"

namespace {

// Vertex normals are shared between triangles meeting at less than this angle (degrees).
const float vertexNormalAngle = 90.f;

// Sets the lit colours for both faces; drawMesh disables GL_COLOR_MATERIAL for meshes with
// materials, so these values, not glColor, colour the lit surface.
void setMaterial(const ObjMaterial& material)
{
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, material.ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, material.diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, material.specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, material.shininess);
}

// The texture a material draws with; 0 for none.
unsigned int textureOf(const ObjMaterial& material)
{
    // A sprite loaded from a texture file takes precedence over an uploaded embedded picture; only
    // the sprite's first image is used.
    if (material.texture != nullptr)
        return material.texture->images[0]->textureId;
    return material.textureId;
}

bool isBlended(const ObjMaterial& material)
{
    return material.alphaMode == ObjMaterial::ALPHA_BLEND;
}

// Everything a model's draw changes, saved before and put back after it.
const GLbitfield drawnState = GL_CURRENT_BIT | GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT |
                              GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT;

// The texture, alpha and face states of one material. Materials of OBJ files keep the
// blending, alpha test and culling they find; those of glTF files set their own.
void applyMaterialStates(const ObjMaterial& material, bool withTexcoords)
{
    setMaterial(material);
    // Without texture coordinates no texture is bound even when the material has one;
    // warnAboutMesh reports that case.
    const unsigned int texture = withTexcoords ? textureOf(material) : 0;
    if (texture != 0) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
    } else {
        // Its own colour, lit or not.
        glDisable(GL_TEXTURE_2D);
        // The diffuse alpha also reaches blending and the alpha test when nothing is textured.
        glColor4fv(material.diffuse);
    }
    switch (material.alphaMode) {
    // Leaves blending and the alpha test as the caller set them.
    case ObjMaterial::ALPHA_AS_FOUND:
        break;
    case ObjMaterial::ALPHA_OPAQUE:
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
        break;
    case ObjMaterial::ALPHA_MASK:
        glDisable(GL_BLEND);
        glEnable(GL_ALPHA_TEST);
        // Fragments whose alpha is at least the cutoff pass: with a cutoff of 0.5, a texel of
        // alpha 0.4 is dropped.
        glAlphaFunc(GL_GEQUAL, material.alphaCutoff);
        break;
    case ObjMaterial::ALPHA_BLEND:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_ALPHA_TEST);
        // Depth writes are off so blended surfaces do not hide what is drawn after them;
        // glPopAttrib restores the mask through GL_DEPTH_BUFFER_BIT.
        glDepthMask(GL_FALSE);
        break;
    }
    switch (material.sides) {
    case ObjMaterial::SIDES_AS_FOUND:
        break;
    case ObjMaterial::SIDES_ONE:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glPolygonMode(GL_FRONT, GL_FILL);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
        break;
    case ObjMaterial::SIDES_TWO:
        glDisable(GL_CULL_FACE);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        // Two-sided lighting lights back faces with the normal flipped, so inner sides are not
        // dark.
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
        break;
    }
}

// Issues the mesh's drawing commands (compiled into a display list): smooth vertex normals,
// texture coordinates and materials when the model has them. Each material binds its own
// texture, or draws untextured in its colour when it has none. blended selects the groups
// drawn: those of blended materials, or all the others. The GL state is saved before and
// restored after, so what is drawn next finds it as it was.
void drawMesh(const ObjMesh& mesh, bool blended)
{
    const bool withTexcoords = !mesh.texcoords.empty();
    const bool withMaterials = !mesh.materials.empty();
    // Pushed before any state change; the matching pop at the end is compiled into the same
    // display list.
    glPushAttrib(drawnState);
    if (withMaterials)
        glDisable(GL_COLOR_MATERIAL);
    else if (!withTexcoords)
        glDisable(GL_TEXTURE_2D);

    for (const ObjGroup& group : mesh.groups) {
        if (group.triangles.empty())
            continue;
        Float3 textureScale(1.f, 1.f, 1.f);
        Float3 textureOffset(0.f, 0.f, 0.f);
        if (withMaterials) {
            // group.material indexes materials; it is read only when the mesh has materials.
            const ObjMaterial& material = mesh.materials[group.material];
            if (isBlended(material) != blended)
                continue;
            applyMaterialStates(material, withTexcoords);
            textureScale = material.textureScale;
            textureOffset = material.textureOffset;
        } else if (blended) {
            continue;
        }
        glBegin(GL_TRIANGLES);
        for (int index : group.triangles) {
            const ObjTriangle& triangle = mesh.triangles[index];
            for (int corner = 0; corner < 3; corner++) {
                // Indices are 1-based and 0 means none; a corner without a normal keeps the normal
                // last set inside this glBegin.
                if (triangle.nindices[corner] > 0)
                    glNormal3fv(&mesh.normals[triangle.nindices[corner] - 1][0]);
                if (withTexcoords) {
                    Float2 st(0.f, 0.f);
                    // A corner without a texture coordinate index samples at (0, 0).
                    if (triangle.tindices[corner] > 0)
                        st = mesh.texcoords[triangle.tindices[corner] - 1];
                    // Example: st (0.5, 0.5) with scale (2, 2) and offset (0.1, 0.1) gives (1.1,
                    // 0.9), since the y offset is subtracted.
                    glTexCoord2f(st.x() * textureScale.x() + textureOffset.x(),
                                 st.y() * textureScale.y() - textureOffset.y());
                }
                // Comes last because glVertex emits the corner with the normal and texture
                // coordinate set before it.
                glVertex3fv(&mesh.vertices[triangle.vindices[corner] - 1][0]);
            }
        }
        glEnd();
    }
    glPopAttrib();
}

// Whether some group of the mesh is drawn blended.
bool hasBlendedPart(const ObjMesh& mesh)
{
    // The same test drawMesh uses to keep a group in the blended pass, so a blend list is compiled
    // only when it would draw something.
    for (const ObjGroup& group : mesh.groups)
        if (!group.triangles.empty() && !mesh.materials.empty() && isBlended(mesh.materials[group.material]))
            return true;
    return false;
}

// The warnings of a model that cannot be drawn as its materials ask.
void warnAboutMesh(const ObjMesh& mesh)
{
    bool needsTexcoords = false;
    for (const ObjMaterial& material : mesh.materials)
        needsTexcoords = needsTexcoords || textureOf(material) != 0;
    // Warns only when some material has a texture but the mesh has no texture coordinates.
    if (mesh.texcoords.empty() && needsTexcoords)
        std::fprintf(stderr, "glmDraw() warning: texture render mode requested with no texture coordinates defined.\n");
    if (mesh.materials.empty())
        std::fprintf(stderr, "glmDraw() warning: material render mode requested with no materials defined.\n");
}

unsigned int compileList(const ObjMesh& mesh, bool blended)
{
    // GL_COMPILE records the commands without drawing them now.
    unsigned int list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    drawMesh(mesh, blended);
    glEndList();
    return list;
}

void computeBounds(const ObjMesh& mesh, ModelCache::Entry& entry)
{
    entry.hasBounds = !mesh.vertices.empty();
    if (!entry.hasBounds)
        return;
    // Seeded with the first vertex, so min and max start from real coordinates.
    entry.boundsLow = entry.boundsHigh = mesh.vertices[0];
    for (const Float3& vertex : mesh.vertices)
        for (int a = 0; a < 3; a++) {
            entry.boundsLow[a] = std::min(entry.boundsLow[a], vertex[a]);
            entry.boundsHigh[a] = std::max(entry.boundsHigh[a], vertex[a]);
        }
}

std::unique_ptr<ObjMesh> loadMesh(const std::string& name, float scale, float weldDistance)
{
    // The reader is chosen by the file name's extension alone.
    std::unique_ptr<ObjMesh> mesh = GltfReader::isGltfName(name) ? GltfReader::readGltf(name)
                                                                 : ObjReader::readObj(name);
    for (ObjMaterial& material : mesh->materials) {
        // Loaded through the sprite manager; releaseModel hands it back with removeSprite.
        if (!material.textureFile.empty())
            material.texture = SpriteManager::getSprite(material.textureFile, GLManager::state().whiteTexturePath,
                                                        SPRITE_HOTSPOT_TOP_LEFT);
        const Picture& picture = material.texturePicture;
        // An embedded picture gets its own texture, deleted by releaseModel.
        if (!picture.empty())
            material.textureId = ModelTexture::upload(picture, material.sampler);
    }
    if (scale != 1.f)
        mesh->scale(scale);
    mesh->computeFacetNormals();
    // Vertex normals are computed only when the file's normals were not kept.
    if (!mesh->keepNormals)
        mesh->computeVertexNormals(vertexNormalAngle);
    // Welding runs after the normals, so they are computed on the unwelded vertices; a distance of
    // 0 or less skips it.
    if (weldDistance > 0.f)
        mesh->weld(weldDistance);
    return mesh;
}

}  // namespace

std::vector<ModelCache::Entry>& ModelCache::entries()
{
    // Created on first use and kept for the whole process.
    static std::vector<Entry> list;
    return list;
}

int ModelCache::getModel(const std::string& name, float scale, float weldDistance)
{
    std::vector<Entry>& list = entries();
    // A name that is already listed returns its entry: the scale and weld distance of this request
    // are ignored.
    for (size_t i = 0; i < list.size(); i++)
        if (list[i].name == name) {
            list[i].nbUses++;
            std::cout << "Getting model '" << name << "'" << std::endl;
            return (int)i;
        }

    std::cout << "Loading model '" << name << "' ... " << std::endl;
    Entry entry;
    entry.model = loadMesh(name, scale, weldDistance);
    warnAboutMesh(*entry.model);
    // The solid list is always compiled, and is empty when every group blends.
    entry.displayList = compileList(*entry.model, false);
    if (hasBlendedPart(*entry.model))
        entry.blendList = compileList(*entry.model, true);
    computeBounds(*entry.model, entry);
    entry.name = name;
    entry.nbUses = 1;
    // The returned index is the entry's position, which stays fixed because entries are never
    // removed.
    list.push_back(std::move(entry));
    std::cout << "...loading model done" << std::endl;
    return (int)list.size() - 1;
}

void ModelCache::releaseModel(int index)
{
    ASSERT(index >= 0 && index < getNbEntries(), "ModelCache::releaseModel : no such model");
    Entry& element = entries()[index];
    element.nbUses--;
    ASSERT(element.nbUses >= 0, "ModelCache::releaseModel : the model is no longer in use");
    if (element.nbUses > 0) {
        std::cout << "Ungetting model '" << element.name << "'" << std::endl;
        return;
    }
    std::cout << "Unloading model " << element.name << " ..." << std::endl;
    glDeleteLists(element.displayList, 1);
    if (element.blendList != 0) {
        // Taken out of the blend queue before deletion, so the queue no longer holds the list.
        BlendQueue::forget(element.blendList);
        glDeleteLists(element.blendList, 1);
    }
    element.displayList = 0;
    element.blendList = 0;
    // The textures are reached through the materials, so they are released before the mesh goes.
    for (ObjMaterial& material : element.model->materials) {
        if (material.texture != nullptr)
            SpriteManager::removeSprite(material.texture);
        if (material.textureId != 0)
            glDeleteTextures(1, &material.textureId);
    }
    element.model.reset();
    // The slot stays as it is; a later getModel of the same file loads into a new entry at the
    // end.
    element.name = "";
    std::cout << "... unloading model done" << std::endl;
}

const ModelCache::Entry& ModelCache::getEntry(int index)
{
    ASSERT(index >= 0 && index < getNbEntries(), "ModelCache::getEntry : no such model");
    // The reference can be invalidated by a later getModel, whose push_back may move the vector's
    // storage.
    return entries()[index];
}

int ModelCache::getNbEntries()
{
    return (int)entries().size();
}
