/*
 * Encodes interleaved float samples into a complete Ogg Vorbis byte string in memory. It sets up a
 * VBR encoder and puts the three header packets on pages of their own. It then feeds the samples
 * in chunks, drains the encoded blocks into pages and signals the end, so the last page carries
 * the end-of-stream mark. When the encoder cannot be set up, the result is an empty string.
 */
#include "OggWriter.h"

#include <vorbis/vorbisenc.h>

namespace {

// A page's bytes are its header followed by its body.
void appendPage(std::string& out, const ogg_page& page)
{
    out.append((const char*)page.header, (size_t)page.header_len);
    out.append((const char*)page.body, (size_t)page.body_len);
}

}  // namespace

std::string OggWriter::encodeVorbis(int channels, int sampleRate, const std::vector<float>& samples, float quality)
{
    std::string out;
    vorbis_info info;
    vorbis_info_init(&info);
    // An unsupported channel count, rate or quality makes this fail, and the empty result is the
    // only sign of it.
    if (vorbis_encode_init_vbr(&info, channels, sampleRate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // Flushing puts the headers on pages of their own before any audio, so the first audio packet
    // starts a new page.
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage(out, page);

    // Samples that do not fill a whole frame are dropped: 5 stereo samples give 2 frames.
    const size_t nbFrames = samples.size() / (size_t)channels;
    const size_t chunk = 1024;
    bool ended = false;
    // Each pass feeds up to 1024 frames, de-interleaving them into the encoder's per-channel
    // buffers. 2000 mono frames go as 1024 and then 976; a further pass with 0 frames tells the
    // encoder the sound has ended. The loop stops once the end-of-stream page is out.
    for (size_t done = 0; !ended;) {
        size_t frames = nbFrames - done < chunk ? nbFrames - done : chunk;
        if (frames > 0) {
            float** buffers = vorbis_analysis_buffer(&dsp, (int)frames);
            for (size_t i = 0; i < frames; i++)
                for (int c = 0; c < channels; c++)
                    buffers[c][i] = samples[(done + i) * channels + c];
            vorbis_analysis_wrote(&dsp, (int)frames);
            done += frames;
        } else {
            vorbis_analysis_wrote(&dsp, 0);  // the end of the sound
        }
        // Blocks and packets are drained after every write, so pages come out as audio
        // accumulates; pageout hands over only full pages.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage(out, page);
                    ended = ended || ogg_page_eos(&page) != 0;
                }
            }
        }
        // If the final drain left the end-of-stream page buffered, this flush writes it out; the
        // loop ends here either way.
        if (frames == 0 && !ended) {
            while (ogg_stream_flush(&stream, &page) != 0)
                appendPage(out, page);
            ended = true;
        }
    }

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}
