#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Environment.h"

// One environment over a data folder of its own for the whole run; each input is written as
// a store's file, read by a fresh store, and the folder emptied again.
class StoreFuzz {
  public:
    StoreFuzz() {
        folder_ = std::filesystem::temp_directory_path() / ("hr-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        platform::Environment::Options options;
        options.dataFolder = folder_;
        options.virtualClock = true;
        environment_ = std::make_unique<platform::Environment>(options);
    }
    ~StoreFuzz() {
        environment_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    template <typename Store>
    void Read(const char* fileName, std::string_view content) {
        // A plain write: the store's own atomic write syncs to disk, a hundred times slower.
        std::ofstream(folder_ / fileName, std::ios::binary)
            .write(content.data(), static_cast<std::streamsize>(content.size()));
        { Store store(*environment_); }
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            std::filesystem::remove_all(entry);
    }

  private:
    std::filesystem::path folder_;
    std::unique_ptr<platform::Environment> environment_;
};
