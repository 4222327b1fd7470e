// Writes the picture files the demo offers in its photo library (resources/demo-pictures):
// a PNG portrait, a wide JPEG, and a JPEG taken sideways whose EXIF tag says how to turn it.
//
//   cmake --build build/release --target make_demo_pictures
//   build/release/host/make_demo_pictures resources/demo-pictures
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <vector>

#include "platform/graphics/CGImage.h"
#include "platform/graphics/PngCodec.h"
#include "tests/support/PictureFiles.h"

namespace {

using Draw = std::function<void(cairo_t*)>;

// Draws on a surface of the size, with a transform from the picture's upright coordinates.
platform::CGImage Render(int width, int height, const cairo_matrix_t& upright, const Draw& draw) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_transform(cr, &upright);
    draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    std::vector<std::uint8_t> rgba;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto pixel = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
            // Opaque drawings: premultiplied and straight colours are the same.
            rgba.insert(rgba.end(),
                        {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                         static_cast<std::uint8_t>(pixel), 255});
        }
    cairo_surface_destroy(surface);
    return platform::CGImage(width, height, std::move(rgba));
}

platform::CGImage Render(int width, int height, const Draw& draw) {
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    return Render(width, height, identity, draw);
}

// A head and shoulders over a background colour, in a width x height upright picture.
Draw Portrait(double width, double height, double r, double g, double b) {
    return [=](cairo_t* cr) {
        cairo_set_source_rgb(cr, r, g, b);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0.15, 0.2, 0.45);
        cairo_arc(cr, width / 2, height * 1.05, width * 0.45, M_PI, 2 * M_PI);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.96, 0.8, 0.66);
        cairo_arc(cr, width / 2, height * 0.42, width * 0.22, 0, 2 * M_PI);
        cairo_fill(cr);
        // A yellow band marks the top, so a picture shown sideways is plain to see.
        cairo_set_source_rgb(cr, 0.98, 0.85, 0.1);
        cairo_rectangle(cr, 0, 0, width, height * 0.08);
        cairo_fill(cr);
    };
}

void Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::cout << path.string() << ": " << bytes.size() << " bytes\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_demo_pictures FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);

    Write(folder / "portrait.png",
          platform::PngCodec::Encode(Render(128, 128, Portrait(128, 128, 0.55, 0.75, 0.95))));

    Write(folder / "wide-beach.jpg",
          testsupport::EncodeJpeg(Render(300, 100,
                                         [](cairo_t* cr) {
                                             cairo_set_source_rgb(cr, 0.5, 0.75, 0.98);
                                             cairo_paint(cr);
                                             cairo_set_source_rgb(cr, 0.1, 0.4, 0.7);
                                             cairo_rectangle(cr, 0, 55, 300, 25);
                                             cairo_fill(cr);
                                             cairo_set_source_rgb(cr, 0.93, 0.83, 0.6);
                                             cairo_rectangle(cr, 0, 80, 300, 20);
                                             cairo_fill(cr);
                                             cairo_set_source_rgb(cr, 1, 0.8, 0.2);
                                             cairo_arc(cr, 240, 28, 16, 0, 2 * M_PI);
                                             cairo_fill(cr);
                                         }),
                                  std::nullopt, 85));

    // A camera held upright with its sensor on its side: a 120 x 160 portrait stored as a
    // 160 x 120 bitmap, turned a quarter to the left, tagged to be turned right to show.
    cairo_matrix_t sideways;
    cairo_matrix_init(&sideways, 0, -1, 1, 0, 0, 120);
    Write(folder / "camera-sideways.jpg",
          testsupport::EncodeJpeg(Render(160, 120, sideways, Portrait(120, 160, 0.6, 0.85, 0.6)),
                                  platform::ImageOrientation::Right, 85));
    return 0;
}
