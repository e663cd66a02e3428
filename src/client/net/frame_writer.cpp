/*
 * Lays out header, token and payload in the caller's buffer, then scrambles in place what follows
 * the header, so scrambling has to come last.
 */
#include "client/net/frame_writer.h"

#include <cstring>
#include <string>

#include "client/net/tcp_head.h"

namespace Net {

size_t FrameWriter::Build(std::span<uint8_t> out, uint16_t msgId, uint16_t msgcId, uint16_t token,
                          std::span<const uint8_t> payload, const FrameSettings& settings) {
  // The payload limit also keeps n + 2 within the 16-bit size field.
  if (payload.size() > kMaxSendPayload || out.size() < payload.size() + kFrameHeadSize + 2) {
    throw SendFailure("payload of " + std::to_string(payload.size()) + " bytes does not fit one frame");
  }
  const size_t n = payload.size();
  // The size field counts the token but not the header: 2 payload bytes give 4, in a frame of 14.
  TcpHead head{0, 1, static_cast<uint16_t>(n + 2), msgId, msgcId, settings.msgVersion};
  head.Write(out.data());
  TcpHead::WriteU16(out.data() + kFrameHeadSize, token);
  if (n > 0) std::memcpy(out.data() + kFrameHeadSize + 2, payload.data(), n);
  SetDataPwd(out, kFrameHeadSize, n + 2, settings.scrambler);
  return n + kFrameHeadSize + 2;
}

void FrameWriter::SetDataPwd(std::span<uint8_t> pBuf, size_t index, size_t iLen, const hx::ScramblerConstants& constants) {
  if (iLen < 1) return;
  hx::DataScrambler::Apply(pBuf.subspan(index, iLen), constants);
}

}  // namespace Net
