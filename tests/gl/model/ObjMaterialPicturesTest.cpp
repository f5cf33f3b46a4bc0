// A model whose materials name two pictures, switched with "usemtl" and no "g" lines as
// modelling tools write them, shows each picture on its own faces.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "FlatUnitView.h"
#include "GLTestWindow.h"
#include "TempDir.h"
#include "TestPictures.h"
#include "model/ObjModel.h"

TEST(ObjMaterialPictures, TwoMaterialsWithTwoPicturesShowBoth)
{
    openGLTestWindow();
    TempDir dir;
    dir.write("models/body.png", solidPng(Rgb{230, 20, 20}));
    dir.write("models/eye.png", solidPng(Rgb{20, 20, 230}));
    dir.write("models/robot.mtl",
              "newmtl body\nKd 1 1 1\nmap_Kd body.png\n"
              "newmtl eye\nKd 1 1 1\nmap_Kd eye.png\n");
    // Two quads side by side: x from 0 to 0.5 with "body", from 0.5 to 1 with "eye".
    const std::string path = dir.write("models/robot.obj",
                                       "mtllib robot.mtl\n"
                                       "o Robot\n"
                                       "v 0 0 0\nv 0.5 0 0\nv 0.5 1 0\nv 0 1 0\nv 1 0 0\nv 1 1 0\n"
                                       "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                                       "usemtl body\n"
                                       "f 1/1 2/2 3/3 4/4\n"
                                       "usemtl eye\n"
                                       "f 2/1 5/2 6/3 3/4\n");

    ::testing::internal::CaptureStdout();
    {
        FlatUnitView view;
        ObjModel model(path, 1.f, 0.f);
        GLManager::clearScreen(0, 0, 0, 255);
        model.draw();
        glFinish();
    }
    ::testing::internal::GetCapturedStdout();

    // Window pixels from the top-left corner: the left half shows body.png, the right half eye.png.
    const ColorBytes left = readBackBufferPixel(200, 300);
    const ColorBytes right = readBackBufferPixel(600, 300);
    EXPECT_TRUE(left.r > 200 && left.b < 60) << "left " << (int)left.r << "," << (int)left.g << "," << (int)left.b;
    EXPECT_TRUE(right.b > 200 && right.r < 60)
        << "right " << (int)right.r << "," << (int)right.g << "," << (int)right.b;
}
