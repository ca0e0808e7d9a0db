/** Stands in for a secondary window's view until that view exists. */
export function PlaceholderRoot({ title }: { title: string }) {
  return (
    <main>
      <h1>{title}</h1>
    </main>
  )
}
