import { MainRoot } from './MainRoot'
import { PlaceholderRoot } from './PlaceholderRoot'

/** Every window loads the same page; the "window" query parameter picks its view. */
export function WindowRoot({ search }: { search: string }) {
  const kind = new URLSearchParams(search).get('window')
  switch (kind) {
    case null:
    case 'main':
      return <MainRoot />
    case 'settings':
      return <PlaceholderRoot title="Settings" />
    case 'statistics':
      return <PlaceholderRoot title="Statistics" />
    default:
      return null
  }
}
