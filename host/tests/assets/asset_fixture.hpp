/*
 * Turns pairs of key and plain text into an asset table held in memory, so tests can look up
 * assets without the generated page. The constructor does all the work.
 */
#pragma once

#include "assets/embedded_assets.hpp"

#include <brotli/encode.h>
#include <deque>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace dorven::test_support {

// A small asset table built in memory, compressed like the generated one.
class AssetFixture {
public:
    AssetFixture(std::initializer_list<std::pair<std::string, std::string>> files) {
        for (auto const& [key, plain] : files) {
            // The buffer starts at the largest size Brotli may need for this input.
            auto& compressed = m_compressed.emplace_back(
                BrotliEncoderMaxCompressedSize(plain.size()), static_cast<unsigned char>(0));
            // Holds the capacity going in and the number of bytes written coming out, which is why
            // the buffer is cut to it afterwards.
            std::size_t size = compressed.size();
            BrotliEncoderCompress(1, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, plain.size(),
                                  reinterpret_cast<std::uint8_t const*>(plain.data()), &size,
                                  compressed.data());
            compressed.resize(size);
            m_keys.push_back(key);
        }
        // Both deques are filled in step, so index i joins a key to its own compressed bytes.
        for (std::size_t i = 0; i < m_keys.size(); ++i)
            m_assets.push_back({m_keys[i], m_compressed[i]});
    }

    assets::AssetTable table() const { return assets::AssetTable{m_assets}; }

private:
    std::deque<std::string> m_keys;
    std::deque<std::vector<unsigned char>> m_compressed;
    std::vector<assets::EmbeddedAsset> m_assets;
};

} // namespace dorven::test_support
