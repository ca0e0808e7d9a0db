// The 5-row pixel font of the large countdown and the statistics figures ("#" lit, "." dark).

const glyphRows: Readonly<Record<string, readonly string[]>> = {
  '0': ['###', '#.#', '#.#', '#.#', '###'],
  '1': ['.#.', '##.', '.#.', '.#.', '###'],
  '2': ['###', '..#', '###', '#..', '###'],
  '3': ['###', '..#', '###', '..#', '###'],
  '4': ['#.#', '#.#', '###', '..#', '..#'],
  '5': ['###', '#..', '###', '..#', '###'],
  '6': ['###', '#..', '###', '#.#', '###'],
  '7': ['###', '..#', '..#', '..#', '..#'],
  '8': ['###', '#.#', '###', '#.#', '###'],
  '9': ['###', '#.#', '###', '..#', '###'],
  ':': ['.', '#', '.', '#', '.'],
  h: ['#..', '#..', '###', '#.#', '#.#'],
  m: ['#.#', '###', '#.#', '#.#', '#.#'],
  d: ['..#', '..#', '###', '#.#', '###'],
  ' ': ['.', '.', '.', '.', '.'],
}

export interface PixelLayout {
  /** Width in pixels; the height is always 5. */
  width: number
  /** Lit cells as [column, row]. */
  cells: [number, number][]
}

/** Lays out the glyphs of `value` with one dark column between neighbours; unknown characters are dropped. */
export function layoutPixels(value: string): PixelLayout {
  const cells: [number, number][] = []
  let x = 0
  let first = true
  for (const ch of value) {
    const rows = glyphRows[ch]
    if (!rows) continue
    if (!first) x += 1
    first = false
    rows.forEach((row, y) => {
      for (let c = 0; c < row.length; c++) if (row[c] === '#') cells.push([x + c, y])
    })
    x += rows[0]!.length
  }
  return { width: x, cells }
}
