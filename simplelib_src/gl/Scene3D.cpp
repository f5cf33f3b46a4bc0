/*
 * Holds the fixed-function state of the 3D pass. The constructor sets hints, a GLU quadric, the
 * material and the global ambient, and leaves all eight lights off. setupProjection3D reapplies
 * lighting, depth and surface modes, builds the perspective and camera view, keeps that view in
 * viewMatrix and configures the enabled lights. placeCamera re-runs setup itself, while
 * turnCameraTowards and dragCamera only change the camera's angles. loadView reuses the stored
 * matrix, and rayThroughPixel computes from the camera and projection fields without GL.
 */
#include "gl/Scene3D.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <cmath>

#include "gl/GLManager.h"

// The material and the light colours of the 3D pass.
static const GLfloat materialDiffuse[4] = {0.8f, 0.8f, 0.8f, 0.8f};
static const GLfloat materialSpecular[4] = {1.f, 1.f, 1.f, 1.f};
static const GLfloat materialAmbient[4] = {0.5f, 0.5f, 0.5f, 1.f};
static const GLfloat materialShininess = 20.f;
static const GLfloat globalAmbient[4] = {0.5f, 0.5f, 0.5f, 1.f};
static const float quadraticAttenuation = 0.00005f;
static const float halfPi = 1.5707963705062866f;

Scene3D::Scene3D()
{
    for (int i = 0; i < nbLights; i++) {
        lightPositions[i][0] = lightPositions[i][1] = lightPositions[i][2] = 0.f;
        // A w of 1 makes each position a point light rather than a direction.
        lightPositions[i][3] = 1.f;
        lightEnabled[i] = false;
        lightRanges[i] = 1.f;
    }
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);

    quadric = gluNewQuadric();
    gluQuadricTexture(quadric, GL_TRUE);
    gluQuadricDrawStyle(quadric, GLU_FILL);
    // GLU_INSIDE makes the quadric's normals point inwards.
    gluQuadricOrientation(quadric, GLU_INSIDE);

    glMaterialfv(GL_FRONT, GL_DIFFUSE, materialDiffuse);
    glMaterialfv(GL_FRONT, GL_SPECULAR, materialSpecular);
    glMaterialfv(GL_FRONT, GL_AMBIENT, materialAmbient);
    glMaterialf(GL_FRONT, GL_SHININESS, materialShininess);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glShadeModel(GL_SMOOTH);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, globalAmbient);
    for (int i = 0; i < nbLights; i++)
        glDisable(GL_LIGHT0 + i);
}

Scene3D::~Scene3D() { gluDeleteQuadric(quadric); }

void Scene3D::setupProjection3D()
{
    setLighting(lightingEnabled);
    // Quadric normals are generated only while lighting is on.
    gluQuadricNormals(quadric, lightingEnabled ? GLU_FLAT : GLU_NONE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glCullFace(GL_BACK);
    applySurfaceModes();

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fieldOfView, aspectRatio, nearPlane, farPlane);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The view rotation undoes the camera orientation. For a unit quaternion the conjugate, with
    // x, y and z negated, is that inverse.
    Quaternion conjugate = camera.orientation;
    conjugate.x = -conjugate.x;
    conjugate.y = -conjugate.y;
    conjugate.z = -conjugate.z;
    float rotation[16];
    quaternionToMatrix(conjugate, rotation);
    glMultMatrixf(rotation);
    glTranslatef(-camera.position.x(), -camera.position.y(), -camera.position.z());
    // Read back after the camera transforms so that loadView can restore this exact view later
    // without recomputing it.
    glGetFloatv(GL_MODELVIEW_MATRIX, viewMatrix);

    for (int i = 0; i < nbLights; i++) {
        if (!lightEnabled[i])
            continue;
        GLenum light = GL_LIGHT0 + i;
        bool attenuated = lightRanges[i] > 0.f;
        glLightf(light, GL_CONSTANT_ATTENUATION, 1.f);
        // The linear term is 1/range and the quadratic term is fixed. With range 50, at distance
        // 50 the factor is 1/(1 + 1 + 0.00005*2500) = 1/2.125, about 0.47.
        glLightf(light, GL_LINEAR_ATTENUATION, attenuated ? 1.f / lightRanges[i] : 0.f);
        glLightf(light, GL_QUADRATIC_ATTENUATION, attenuated ? quadraticAttenuation : 0.f);
        glLightfv(light, GL_DIFFUSE, materialDiffuse);
        glLightfv(light, GL_SPECULAR, materialSpecular);
        glLightfv(light, GL_AMBIENT, materialAmbient);
    }
    // Positions are given after the view is loaded, so GL transforms them by it and they act as
    // world-space positions.
    for (int i = 0; i < nbLights; i++)
        if (lightEnabled[i])
            glLightfv(GL_LIGHT0 + i, GL_POSITION, lightPositions[i]);
}

void Scene3D::setLighting(bool on)
{
    lightingEnabled = on;
    if (on)
        glEnable(GL_LIGHTING);
    else
        glDisable(GL_LIGHTING);
}

void Scene3D::loadView() const
{
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(viewMatrix);
}

void Scene3D::applySurfaceModes()
{
    glEnable(GL_TEXTURE_2D);
    glPolygonMode(GL_BACK, GL_LINE);
    glPolygonMode(GL_FRONT, GL_FILL);
    glEnable(GL_CULL_FACE);
}

void Scene3D::placeCamera(Float3 target, float distance)
{
    camera.position = target;
    // Both angles start from a quarter turn: with angleX and angleY at 0, theta and phi are both
    // halfPi.
    float theta = halfPi + camera.angleX * degreesToRadians;
    float phi = halfPi - camera.angleY * degreesToRadians;
    camera.position += sphericalToCartesian(distance, theta, phi);
    setupProjection3D();
}

void Scene3D::rayThroughPixel(const Int2& pixel, Float3& origin, Float3& direction) const
{
    origin = camera.position;
    // The pixel's centre on the near plane scaled to distance 1: x and y within the field of
    // view's tangent (times the aspect ratio across), looking along -Z in the camera's frame.
    Int2 window = GLManager::state().windowSize;
    double across = 0., up = 0.;
    if (window.x() > 0 && window.y() > 0) {
        // The tangent of half the field of view, because fieldOfView*pi/360 is half the angle in
        // radians: 110 degrees gives tan(55 degrees), about 1.43.
        double tangent = std::tan((double)fieldOfView * 3.14159265358979323846 / 360.);
        // The pixel centre is mapped to -1..1, and up is flipped because pixel y grows downwards.
        // In an 800-wide window, pixel 399 gives 2*399.5/800 - 1 = -0.00125.
        across = (2. * (pixel.x() + 0.5) / window.x() - 1.) * tangent * aspectRatio;
        up = (1. - 2. * (pixel.y() + 0.5) / window.y()) * tangent;
    }
    // The camera's frame in world space: the view matrix applies the conjugate orientation,
    // so the orientation itself turns camera directions into world ones.
    float m[16];
    quaternionToMatrix(camera.orientation, m);
    // Multiplies the camera-space vector (across, up, -1) by the orientation matrix read column by
    // column: m[0..2], m[4..6] and m[8..10].
    direction = Float3((float)(m[0] * across + m[4] * up - m[8]), (float)(m[1] * across + m[5] * up - m[9]),
                       (float)(m[2] * across + m[6] * up - m[10]));
    direction.normalize();
}

void Scene3D::setFog(unsigned char r, unsigned char g, unsigned char b, unsigned char a, float distance)
{
    fogDistance = distance;
    glEnable(GL_FOG);
    glHint(GL_FOG_HINT, GL_NICEST);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    // Distance 200 fogs from 150 to 200. The density is used only by GL's exponential modes, not
    // by the linear one set here.
    glFogf(GL_FOG_START, distance * 3.f * 0.25f);
    glFogf(GL_FOG_END, distance);
    glFogf(GL_FOG_DENSITY, 0.35f);
    // Divided by 256: full intensity gives 0.99609375.
    const GLfloat colour[4] = {r / 256.f, g / 256.f, b / 256.f, a / 256.f};
    glFogfv(GL_FOG_COLOR, colour);
}

// An angle difference brought into [-180, 180].
static float wrapDifference(float difference)
{
    // One correction each way: a difference of 350 becomes -10, and -200 becomes 160.
    if (difference > 180.f)
        difference -= 360.f;
    if (difference < -180.f)
        difference += 360.f;
    return difference;
}

void Scene3D::turnCameraTowards(float targetAngleX, float targetAngleY, float targetAngleZ)
{
    (void)targetAngleZ;  // no roll
    float dx = wrapDifference(camera.angleX - targetAngleX);
    float dy = wrapDifference(camera.angleY - targetAngleY);
    // A period of 50000 gives k = 0.5. Anything of 100000 or more reaches the target at once.
    float k = (float)GLManager::state().periodDuration / 100000.f;
    if (k > 1.f)
        k = 1.f;
    // Keeps (1 - k) of the wrapped gap. With the camera at 10 and the target at 350, dx is 20, so
    // k 0.5 gives 360, halfway along the short way round.
    camera.setRotation(Float3(targetAngleX + dx - dx * k, targetAngleY + dy - dy * k, 0.f));
}

void Scene3D::dragCamera(Int2 mouse, bool dragging)
{
    if (dragging) {
        // Vertical mouse motion drives rotateX and horizontal motion drives rotateY. Moving up, to
        // a smaller y, gives a positive turn.
        camera.rotateX((float)(lastMousePosition.y() - mouse.y()));
        camera.rotateY((float)(lastMousePosition.x() - mouse.x()));
    }
    // Updated even when not dragging, so a drag starts from the last seen position without a jump.
    lastMousePosition = mouse;
}
