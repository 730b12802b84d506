#!/usr/bin/env bash
# Writes the game's icon (a scalable picture of a truck with its trailer under
# a low sun) to the file named by $1. Generated, so no picture is kept in git.
set -euo pipefail
out="${1:?usage: make-icon.sh OUTPUT.svg}"
cat > "$out.part" <<'SVG'
<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <defs>
    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#2f6fb0"/>
      <stop offset="1" stop-color="#f2b36b"/>
    </linearGradient>
  </defs>
  <rect x="8" y="8" width="240" height="240" rx="40" fill="url(#sky)"/>
  <circle cx="186" cy="92" r="30" fill="#ffd97a"/>
  <path d="M8 176 L248 176 L248 208 Q248 248 208 248 L48 248 Q8 248 8 208 Z" fill="#4b4f56"/>
  <rect x="24" y="206" width="36" height="6" fill="#e9e4d4"/>
  <rect x="110" y="206" width="36" height="6" fill="#e9e4d4"/>
  <rect x="196" y="206" width="36" height="6" fill="#e9e4d4"/>
  <rect x="28" y="112" width="118" height="58" rx="4" fill="#c8472d"/>
  <rect x="36" y="120" width="102" height="8" fill="#e5775c"/>
  <path d="M150 170 L150 124 L192 124 L216 146 L216 170 Z" fill="#e7c640"/>
  <path d="M160 132 L188 132 L204 148 L160 148 Z" fill="#9fd2ef"/>
  <rect x="144" y="160" width="12" height="8" fill="#3a3d42"/>
  <circle cx="56" cy="176" r="14" fill="#26282c"/><circle cx="56" cy="176" r="6" fill="#9aa0a8"/>
  <circle cx="112" cy="176" r="14" fill="#26282c"/><circle cx="112" cy="176" r="6" fill="#9aa0a8"/>
  <circle cx="192" cy="176" r="14" fill="#26282c"/><circle cx="192" cy="176" r="6" fill="#9aa0a8"/>
</svg>
SVG
mv "$out.part" "$out"
