// A picture file's type by its first bytes (the web build's pictures are WebP under their
// original names), and whether every pixel is opaque by its kind alone: a JPEG, or a lossy
// WebP with no alpha.
export function pictureKind(bytes) {
  const tag = (at, text) => [...text].every((c, i) => bytes[at + i] === c.charCodeAt(0));
  if (bytes.length >= 16 && tag(0, "RIFF") && tag(8, "WEBP")) return { type: "image/webp", opaque: tag(12, "VP8 ") };
  if (bytes.length >= 3 && bytes[0] === 0xff && bytes[1] === 0xd8 && bytes[2] === 0xff) return { type: "image/jpeg", opaque: true };
  return { type: "image/png", opaque: false };
}
